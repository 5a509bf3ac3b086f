#include "model/model.h"
#include "console/files.h"
// TODO(model helper): replace stubs.
int BlockWidth(const ScreenBlock&) { return 0; }
int BlockHeight(const ScreenBlock&) { return 0; }
void SizeBlock(ScreenBlock& b, int w, int h) { b.Words.assign(static_cast<std::size_t>(w * h + 1), 0); }
BlockReadResult ReadBlockFile(const Text&, ScreenBlock&) { return BlockReadResult::Empty; }
BlockWriteResult WriteBlockFile(const Text&, ScreenBlock&, int, int) { return BlockWriteResult::CreateFailed; }

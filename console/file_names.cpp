#include "console/files.h"
// TODO(files helper): replace stub.
std::string ResolveFileName(const std::string& name) { return name; }

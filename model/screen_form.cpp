// The screen forms, one table for start-up, the viewer and the console, and
// the display codes that decide which forms an adapter offers.
#include "model/model.h"

const std::array<ScreenForm, 5> kScreenForms{{
    {ScreenMode::Text25, 25, false, 16, ""},       // the default text form
    {ScreenMode::Graphics30, 30, true, 16, "/30"},  // 640 x 480 graphics, 8 x 16 glyphs
    {ScreenMode::Text43, 43, false, 8, "/43"},      // text, 8 x 8 font
    {ScreenMode::Text50, 50, false, 8, "/50"},      // text, 8 x 8 font
    {ScreenMode::Graphics60, 60, true, 8, "/60"},   // 640 x 480 graphics, 8 x 8 glyphs
}};

const ScreenForm& FormOf(ScreenMode mode) {
  for (const ScreenForm& form : kScreenForms)
    if (form.Mode == mode) return form;
  return kScreenForms[0];
}

const ScreenForm* FindForm(int lines, bool graphics) {
  for (const ScreenForm& form : kScreenForms)
    if (form.Lines == lines && form.Graphics == graphics) return &form;
  return nullptr;
}

const ScreenForm* FormInOptions(std::string_view options) {
  for (const ScreenForm& form : kScreenForms)
    if (*form.Option != '\0' && FindText(options, form.Option) != 0) return &form;
  return nullptr;
}

bool IsVga(DisplayCode code) {
  return code == DisplayCode::VgaMonochrome || code == DisplayCode::VgaColour ||
         code == DisplayCode::VgaMonochromeDisplay;
}

bool LacksColour(DisplayCode code) { return static_cast<int>(code) < static_cast<int>(DisplayCode::Cga); }

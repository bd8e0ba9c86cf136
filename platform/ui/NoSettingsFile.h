#pragma once

namespace lv {

// The program keeps no settings file. Qt's own dialogs would keep one: the
// file dialog its history and view, the colour dialog its custom colours, in
// QtProject.conf of the user's configuration folder. From the first call on,
// what they keep lives in a private folder of this run, removed at its end,
// so they remember it for the run only. Call before the first dialog opens.
void keepNoSettingsFile();

} // namespace lv

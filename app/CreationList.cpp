#include "CreationList.h"

#include "knowledge_bank/AdresU.h"
#include "knowledge_bank/Unit1.h"
#include "knowledge_bank/anifrmu.h"

#include "reports/qretk.h"
#include "reports/qrliste.h"

#include "ui/Application.h"

// The windows that the application object creates at start-up, in this fixed
// order. The first becomes the main window; the later ones refer to its data
// components by name, so it must come first. Each window joins in its own
// slot when it is built:
//   1. Form3       (TForm3, AdresU)      the main window
//   2. QRetiket    (TQRetiket, qretk)    the label-sheet report
//   3. QRListForm  (TQRListForm, qrliste) the address-list report
//   4. Bulfrm      (TBulfrm, Unit1)      the find window
//   5. anifrm      (Tanifrm, anifrmu)    the please-wait window
// An entry reads: {"Form3", [](lv::Application& app) { app.createForm(Form3); }},
const CreationList& creationList()
{
    static const CreationList windows = {
        {"Form3", [](lv::Application& app) { app.createForm(Form3); }},
        {"QRetiket", [](lv::Application& app) { app.createForm(QRetiket); }},
        {"QRListForm", [](lv::Application& app) { app.createForm(QRListForm); }},
        {"Bulfrm", [](lv::Application& app) { app.createForm(Bulfrm); }},
        {"anifrm", [](lv::Application& app) { app.createForm(anifrm); }},
    };
    return windows;
}

/*
 * Lays out a folder field with its buttons at fixed pixel positions and leads a press on OK
 * through trimming, checking and making the path absolute to TakeFolder. The deriving class
 * decides there whether the dialog closes, and can save through StoreSetting and pass its result
 * on. The handlers return 0 on each path; the outcome travels through EndDialog alone.
 */
#include "platform/gui/FolderSettingDialog.h"

#include "platform/base/Boxes.h"
#include "platform/util/Config.h"
#include "platform/util/FolderCheck.h"
#include "platform/util/StringHelpers.h"

#include <filesystem>

namespace
{
constexpr long cgWidth = 440;
constexpr long cgMargin = 12;
constexpr long cgButtonWidth = 78;
constexpr long cgButtonHeight = 26;
} // namespace

FolderSettingDialog::FolderSettingDialog(Window* pxParent, WinBits axStyle, const Texts& rxTexts, bool axWrite,
                                         long axExtraHeight)
    : ModalDialog(pxParent, axStyle), amTexts(rxTexts), amWrite(axWrite), amFolderLabel(this), amFolder(this),
      amFolderNote(this), amOk(this), amCancel(this), amHelp(this)
{
    const long alInner = cgWidth - 2 * cgMargin;
    // With no extra height the buttons start at y 120, below the note that ends at 104, and the
    // dialog is 158 high.
    const long alButtonY = GetExtraTop() + axExtraHeight + 8;
    SetText(amTexts.amTitle);
    SetOutputSizePixel(Size(cgWidth, alButtonY + cgButtonHeight + cgMargin));
    amFolderLabel.SetPosSizePixel(Point(cgMargin, cgMargin), Size(alInner, 16));
    amFolderLabel.SetText(amTexts.amLabel);
    amFolder.SetPosSizePixel(Point(cgMargin, 32), Size(alInner, 22));
    amFolderNote.SetPosSizePixel(Point(cgMargin, 60), Size(alInner, 44));
    amFolderNote.SetText(amTexts.amNote);
    const Link alHandlers[] = {Link(this, &FolderSettingDialog::OkHdl), Link(this, &FolderSettingDialog::CancelHdl),
                               Link()};
    PushButton* const alButtons[] = {&amOk, &amCancel, &amHelp};
    const String alTexts[] = {String("OK"), amTexts.amCancel, amTexts.amHelp};
    for (int i = 0; i < 3; ++i)
    {
        // Counts back from the right margin: the buttons start at x 180, 265 and 350, and the last
        // ends at 428, 12 short of the width.
        alButtons[i]->SetPosSizePixel(Point(cgWidth - cgMargin - (3 - i) * cgButtonWidth - (2 - i) * 7, alButtonY),
                                      Size(cgButtonWidth, cgButtonHeight));
        alButtons[i]->SetText(alTexts[i]);
        // Help gets no click handler here; its entry in the table is only an empty Link.
        if (i < 2)
            alButtons[i]->SetClickHdl(alHandlers[i]);
    }
    for (Window* plControl : std::initializer_list<Window*>{&amFolderLabel, &amFolder, &amFolderNote, &amOk,
                                                             &amCancel, &amHelp})
        plControl->Show();
    amFolder.GrabFocus();
}

FolderSettingDialog::~FolderSettingDialog() = default;

long FolderSettingDialog::OkHdl(void*)
{
    std::string alFolder = StringHelpers::TrimBlanks(amFolder.GetText().ToStdString());
    if (!alFolder.empty())
    {
        if (!IsUsableFolder(alFolder, amWrite))
        {
            String alMessage = amTexts.amRefused;
            StringHelpers::Replace(alMessage, String("%FOLDER%"), String(alFolder));
            ErrorBox(this, WB_OK, alMessage).Execute();
            // Back to the field, so that the refused text can be corrected at once.
            amFolder.GrabFocus();
            return 0;
        }
        // A relative entry is tied to the current directory now: "data/../out" typed while in
        // /home/u becomes /home/u/out.
        alFolder = std::filesystem::absolute(alFolder).lexically_normal().string();
    }
    if (TakeFolder(alFolder))
        EndDialog(RET_OK);
    return 0;
}

bool FolderSettingDialog::StoreSetting(Config& rxConfig, const char* pxGroup, const char* pxKey,
                                       const std::string& rxValue)
{
    if (rxConfig.WriteKey(String(pxGroup), String(pxKey), String(rxValue)))
        return true;
    ErrorBox(this, WB_OK, amTexts.amNotWritten).Execute();
    return false;
}

long FolderSettingDialog::CancelHdl(void*)
{
    EndDialog(RET_CANCEL);
    return 0;
}

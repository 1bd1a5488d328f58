/*
 * Lets the user choose which samples are shown, by mode, number, date and time. The constructor
 * fills the controls from a filter taken out of the job settings; OK reads them back into that
 * filter, puts it into the settings copy and passes this to the model. The model is not touched
 * before every number has parsed. A button's place in amModeButtons is the number of its filter
 * mode, both when the mode is shown and when it is read.
 */
#include "dialogs/MDFilter.h"

#include "domain/AppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/Boxes.h"
#include "platform/gui/WinBits.h"
#include "platform/util/Language.h"

#include <limits>

// Members are initialised in the order the class declares them, not in the order of this list:
// amFilter needs amSettings, and the editors need amFilter. The button array is not in name order:
// mode 3 is amRadioButton5 and mode 4 is amRadioButton4.
MDFilter::MDFilter(TintWardenModel& rxModel, Window* pxParent)
    : ModalDialogMYFILT(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this),
      amSettings(rxModel.GetJobSettings()), amFilter(amSettings.GetFilterData()),
      amFilterDate(amDateField4, amFilter.FilterDate), amFromDate(amDateField1, amFilter.FromDate),
      amToDate(amDateField2, amFilter.ToDate), amFromTime(amTimeField3, amFilter.FromTime),
      amToTime(amTimeField4, amFilter.ToTime), amBottomBar(this), amHeading(this, WB_CENTER), pmParent(pxParent),
      rmModel(rxModel),
      amModeButtons{&amRadioButton1, &amRadioButton2, &amRadioButton3, &amRadioButton5,
                    &amRadioButton4, &amRadioButton6, &amRadioButton7}
{
    PlaceBelowParent();
    SetText(amTexts[0]);
    amPushButton3.SetText(amTexts[1]);
    amPushButton4.SetText(amTexts[2]);
    // OK and Cancel are the bottom bar's; the layout's own pair has no command.
    amPushButton3.Hide();
    amPushButton4.Hide();
    amGroupBox1.Hide();
    const long alWidth = GetOutputSizePixel().Width() - 40;
    amHeading.SetText(amTexts[3]);
    amHeading.SetPosSizePixel(Point((GetOutputSizePixel().Width() - alWidth) / 2, 5),
                              Size(alWidth, 2 * GetTextHeight()));
    amHeading.Show();
    // Runs parallel to amModeButtons, so mode 3 gets text 13. Reordering one list without the
    // other would put wrong captions on the modes.
    const int clModeTexts[7] = {4, 5, 6, 13, 8, 9, 10};
    for (size_t i = 0; i < amModeButtons.size(); ++i)
        amModeButtons[i]->SetText(amTexts[clModeTexts[i]]);
    amFixedText1.SetText(amTexts[7]);
    amFixedText2.SetText(amTexts[11]);
    amFixedText3.SetText(amTexts[12]);
    amFixedText4.SetText(amTexts[12]);
    const Language* plLanguage = Language::Instance();
    const bool alJapanese = plLanguage && plLanguage->IsJapanese();
    amFixedText5.SetText(amTexts[16]);
    amFixedText6.SetText(amTexts[17]);
    amFixedText5.SetVisible(alJapanese);
    amFixedText6.SetVisible(alJapanese);

    // A mode outside 0 to 6 checks no button; if none is chosen later, OK keeps that mode.
    const int alMode = int(amFilter.FilterMode);
    if (alMode >= 0 && size_t(alMode) < amModeButtons.size())
        amModeButtons[size_t(alMode)]->Check();
    const uint32_t alNumbers[4] = {amFilter.LastN, amFilter.FromNr, amFilter.ToNr, amFilter.PlusMinus};
    for (int i = 0; i < 4; ++i)
        GetNumberEdit(i).SetText(String(std::to_string(alNumbers[i])));

    Size alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + 40));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &MDFilter::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &MDFilter::CancelButtonHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + AppServices::Get().GetMenuBarOffset()));
    ChangeHelpId(0, String("Selecting_the_sample_group_to_be_displayed.html"));
}

MDFilter::~MDFilter() = default;

void MDFilter::PlaceBelowParent()
{
    Window* plMain = pmParent ? pmParent->GetParent() : nullptr;
    if (!plMain)
        return;
    // The frame is the outer height less the output height. With the main window at y 100, a frame
    // of 30 and a parent 40 high, the dialog goes to y 100 + 30 - 3 + 40 = 167.
    const Point alMain = plMain->GetPosPixel();
    const long alFrame = plMain->GetSizePixel().Height() - plMain->GetOutputSizePixel().Height();
    SetPosPixel(Point(alMain.X() + 30, alMain.Y() + alFrame - 3 + pmParent->GetSizePixel().Height()));
}

Edit& MDFilter::GetNumberEdit(int axIndex)
{
    // An index outside 0 to 3 yields the first edit.
    Edit* const alEdits[4] = {&amEdit1, &amEdit2, &amEdit3, &amEdit4};
    return *alEdits[axIndex < 0 || axIndex > 3 ? 0 : axIndex];
}

bool MDFilter::ParseNumber(const String& rxText, uint32_t& rxValue)
{
    std::string alText = rxText.ToStdString();
    const size_t alFirst = alText.find_first_not_of(' ');
    alText = alFirst == std::string::npos ? std::string() : alText.substr(alFirst, alText.find_last_not_of(' ') - alFirst + 1);
    rxValue = 0;
    // Digits only, and no more than 32 bits hold.
    if (!String(alText).IsNumeric() || alText.size() > 10)
        return false;
    // Ten digits always fit unsigned long long, so only the 32-bit limit is left to check:
    // 4294967295 passes, 4294967296 fails. Leading zeros count towards the ten digits.
    const unsigned long long alValue = std::stoull(alText);
    if (alValue > std::numeric_limits<uint32_t>::max())
        return false;
    rxValue = uint32_t(alValue);
    return true;
}

long MDFilter::OkButtonHdl(void*)
{
    // All four numbers must parse, whatever mode is chosen. A bad one leaves 0 in amFilter, but
    // the dialog stays open and the next OK parses all four again.
    uint32_t* const alFields[4] = {&amFilter.LastN, &amFilter.FromNr, &amFilter.ToNr, &amFilter.PlusMinus};
    for (int i = 0; i < 4; ++i)
        if (!ParseNumber(GetNumberEdit(i).GetText(), *alFields[i]))
        {
            ErrorBox(pmParent, 0x10, amTexts[14] + String("\n\n") + amTexts[15]).Execute();
            GetNumberEdit(i).GrabFocus();
            return 0;
        }
    amFilter.FilterDate = amFilterDate.GetDate();
    amFilter.FromDate = amFromDate.GetDate();
    amFilter.ToDate = amToDate.GetDate();
    amFilter.FromTime = amFromTime.GetTime();
    amFilter.ToTime = amToTime.GetTime();
    // The to time covers its whole minute.
    amFilter.ToTime.ChangeSec(59);
    for (size_t i = 0; i < amModeButtons.size(); ++i)
        if (amModeButtons[i]->IsChecked())
            amFilter.FilterMode = ::FilterMode(i);
    amSettings.SetFilterData(amFilter);
    rmModel.SetJobSettings(amSettings);
    EndDialog(1);
    return 0;
}

long MDFilter::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}

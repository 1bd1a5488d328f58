/*
 * Lets the user pick a job file in the instrument's folder, or name a new one, and holds the rules
 * that turn text into a valid file name. FileListWindow lays out the controls and turns clicks
 * into dialog results; JobFileListWindow fills the list and runs the two dialogs. Both selections
 * call ListFolder before Execute, because the list box is also the record that IsListed searches.
 * The list holds names without extension, and ".JOB" is added only to the name handed back.
 */
#include "exchange/q27/JobFileListWindow.h"

#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/instrument/SPMProtokoll.h"
#include "platform/util/ui/WindowPlacer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace
{
constexpr WinBits LABEL_STYLE = 256;
constexpr WinBits FIELD_STYLE = 257;
constexpr WinBits WINDOW_STYLE = 36;
// Yes, No and Cancel with the first button as default.
constexpr long OVERWRITE_QUESTION_STYLE = WB_YES_NO_CANCEL | 0x1000;
// With the four characters of ".JOB" this makes the 12 characters that ListFolder reads of an
// entry.
constexpr size_t NAME_LENGTH = 8;
constexpr const char* JOB_EXTENSION = ".JOB";

const Point NAME_FIELD_POS(20, 30);
const Point FILE_LIST_POS(20, 90);
const Size FILE_LIST_SIZE(250, 180);

// Without a "." find gives npos and the whole entry is returned; an entry that starts with "."
// gives an empty name.
std::string NamePart(const std::string& rxEntry)
{
    return rxEntry.substr(0, rxEntry.find('.'));
}

std::string Upper(std::string axText)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    for (char& rlChar : axText)
        rlChar = char(std::toupper(static_cast<unsigned char>(rlChar)));
    return axText;
}
} // namespace

namespace pellucor::jobtransfer
{
// Upper-casing comes before the filter, so small letters survive: "cover-2 final" becomes
// "COVER2FI". The result is empty when no character qualifies, which callers must handle.
std::string JobFileNameOf(const String& rxText)
{
    std::string alName;
    for (char alChar : Upper(rxText.ToStdString()))
        if (((alChar >= 'A' && alChar <= 'Z') || (alChar >= '0' && alChar <= '9') || alChar == '_')
            && alName.size() < NAME_LENGTH)
            alName += alChar;
    return alName;
}

// An empty proposal comes back as it is. The last fallback is not checked against the list, so a
// caller that must not overwrite has to ask IsListed again, as SelectFileForWrite does.
std::string FreeJobFileName(const std::string& rxProposal, const std::function<bool(const std::string&)>& rxIsListed)
{
    if (rxProposal.empty() || !rxIsListed(rxProposal))
        return rxProposal;
    for (int n = 1; n <= 98; ++n)
    {
        // The cut leaves room for the digits, so the result never exceeds 8 characters: "MAGAZINE"
        // gives "MAGAZIN1" to "MAGAZIN9", then "MAGAZI10". A short "COVER" simply becomes
        // "COVER1".
        const std::string alCandidate = rxProposal.substr(0, n < 10 ? 7 : 6) + std::to_string(n);
        if (!rxIsListed(alCandidate))
            return alCandidate;
    }
    return rxProposal.substr(0, 7);
}
} // namespace pellucor::jobtransfer

FileListWindow::FileListWindow(Window* pxParent)
    : ModalDialog(pxParent, WINDOW_STYLE),
      amTopBar(this, Point(0, 0), Size(130, 30)),
      amButtons(this),
      amNameLabel(this, LABEL_STYLE),
      amNameField(this, FIELD_STYLE),
      amListLabel(this, LABEL_STYLE),
      amFileList(this, FIELD_STYLE)
{
    SetText(String("Ibex Files"));
    SetOutputSizePixel(Size(300, 350));
    amButtons.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &FileListWindow::OkHdl));
    amButtons.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &FileListWindow::CancelHdl));
    amButtons.PlaceBottom();
    amNameLabel.SetPosSizePixel(Point(25, 10), Size(250, 16));
    amNameLabel.SetText(String("File:"));
    amNameField.SetPosSizePixel(NAME_FIELD_POS, Size(250, 20));
    amNameField.SetMaxTextLen(NAME_LENGTH);
    amListLabel.SetPosSizePixel(Point(25, 70), Size(310, 16));
    amListLabel.SetText(String("Files:"));
    amFileList.SetPosSizePixel(FILE_LIST_POS, FILE_LIST_SIZE);
    amFileList.SetSelectHdl(Link(this, &FileListWindow::EntrySelectHdl));
    // A double click shares the handler of OK, so it ends the dialog with 1 as well.
    amFileList.SetDoubleClickHdl(Link(this, &FileListWindow::OkHdl));
    for (Window* plControl : std::initializer_list<Window*>{&amNameLabel, &amNameField, &amListLabel, &amFileList})
        plControl->Show();
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

FileListWindow::~FileListWindow() = default;

long FileListWindow::OkHdl(void*)
{
    EndDialog(1);
    return 0;
}

long FileListWindow::CancelHdl(void*)
{
    EndDialog(0);
    return 0;
}

long FileListWindow::EntrySelectHdl(void*)
{
    // Without a selection the name field keeps what the user typed.
    if (amFileList.GetSelectEntryCount() > 0)
        amNameField.SetText(amFileList.GetSelectEntry());
    return 0;
}

JobFileListWindow::JobFileListWindow(Window* pxParent, std::shared_ptr<SpmBackend> pxBackend)
    : FileListWindow(pxParent),
      pmBackend(std::move(pxBackend)),
      amTexts(String("Job1ToQ27")),
      amSelectTexts(String("SelectAuftrag"))
{
    // These texts replace the fixed ones that the base constructor has set.
    SetText(amTexts[0]);
    GetNameLabel().SetText(TextSegment(String("ControlPannel"))[0]);
    GetNameField().SetMaxTextLen(NAME_LENGTH);
    GetListLabel().SetText(amTexts[0]);
}

JobFileListWindow::~JobFileListWindow() = default;

// Both sides are upper-cased before comparing. The const_cast is needed only because GetFileList
// is not const; the list is just read.
bool JobFileListWindow::IsListed(const String& rxName) const
{
    const std::string alName = Upper(rxName.ToStdString());
    ListBox& rlList = const_cast<JobFileListWindow*>(this)->GetFileList();
    for (uint16_t i = 0; i < rlList.GetEntryCount(); ++i)
        if (Upper(NamePart(rlList.GetEntry(i).ToStdString())) == alName)
            return true;
    return false;
}

JobFileListWindow::Listing JobFileListWindow::ListFolder()
{
    SPMProtokoll alProtocol = pmBackend ? SPMProtokoll(pmBackend) : SPMProtokoll(0);
    uint16_t alCount = 0;
    // The steps depend on each other, and the short circuit stops at the first that fails, so no
    // count is asked of a wrong folder.
    if (!alProtocol.FileChangeDrive("A:") || !alProtocol.FileChangeDir("\\DATABASE\\JOBS")
        || !alProtocol.FileEntryCount(alCount))
        return Listing::Unreachable;
    // Indexes 0 and 1 are "." and "..", so a count of 5 means the three entries 2, 3 and 4.
    for (uint16_t i = 2; i < alCount; ++i)
    {
        char alEntry[SPMProtokoll::NameField] = {};
        uint8_t alType = 0;
        if (!alProtocol.FileDOSEntryRequest(i, alEntry, alType))
            return Listing::EntryFailed;
        // The length is bounded by 12, so an entry without a terminating null is not read past
        // that; padding blanks are removed next.
        std::string alName(alEntry, ::strnlen(alEntry, 12));
        alName.erase(std::remove(alName.begin(), alName.end(), ' '), alName.end());
        alName = NamePart(alName);
        // With ".JOB" a longer name would not fit the protocol's file name.
        if (alName.empty() || alName.size() > NAME_LENGTH)
        {
            LogFile::Instance().Write("Job folder entry skipped: " + alName, "Q27");
            continue;
        }
        GetFileList().InsertEntry(String(alName));
    }
    // Judged by the folder's count, not by the list: a folder whose entries were all skipped still
    // counts as Listed.
    return alCount <= 2 ? Listing::Empty : Listing::Listed;
}

bool JobFileListWindow::SelectFileForRead(String& rxFileName)
{
    std::optional<WaitHandler> alWait;
    alWait.emplace();
    SetText(amSelectTexts[10]);
    GetNameField().Hide();
    GetListLabel().Hide();
    GetNameLabel().SetText(amTexts[0]);
    // The list moves up into the hidden name field's place and grows by the same 60 pixels, from
    // 180 to 240, so its lower edge stays at 270.
    const long alRise = FILE_LIST_POS.Y() - NAME_FIELD_POS.Y();
    GetFileList().SetPosSizePixel(NAME_FIELD_POS, Size(FILE_LIST_SIZE.Width(), FILE_LIST_SIZE.Height() + alRise));
    const Listing alListing = ListFolder();
    // The wait state ends here, before an error box or the dialog needs the user.
    alWait.reset();
    if (alListing == Listing::Unreachable || alListing == Listing::Empty)
    {
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, amTexts[2]).Execute();
        return false;
    }
    if (alListing == Listing::EntryFailed)
        return false;
    RegisterTopWindow alTop(this);
    if (Execute() != 1 || GetFileList().GetSelectEntryCount() == 0)
        return false;
    rxFileName = GetFileList().GetSelectEntry() + String(JOB_EXTENSION);
    return true;
}

bool JobFileListWindow::SelectFileForWrite(String& rxFileName, int)
{
    std::optional<WaitHandler> alWait;
    alWait.emplace();
    SetText(amSelectTexts[9]);
    const Listing alListing = ListFolder();
    // Must follow ListFolder, since the lambda searches the filled list. An empty folder is fine
    // for writing: the proposal then stays unchanged.
    const std::string alProposal = pellucor::jobtransfer::FreeJobFileName(
        rxFileName.ToStdString(), [this](const std::string& rxName) { return IsListed(String(rxName)); });
    GetNameField().SetText(String(alProposal));
    alWait.reset();
    if (alListing == Listing::Unreachable || alListing == Listing::EntryFailed)
        return false;
    RegisterTopWindow alTop(this);
    for (;;)
    {
        if (Execute() != 1)
            return false;
        // The typed name passes the name rule before it is compared.
        const std::string alName = pellucor::jobtransfer::JobFileNameOf(GetNameField().GetText());
        // The cleaned name is shown again, so that the error or the overwrite question refers to
        // what the user sees.
        GetNameField().SetText(String(alName));
        if (alName.empty())
        {
            ErrorBox(this, WB_OK, amTexts[21]).Execute();
            continue;
        }
        if (IsListed(String(alName)))
        {
            const short alAnswer = WarningBox(this, OVERWRITE_QUESTION_STYLE, String(alName) + amTexts[3]).Execute();
            // No returns to the dialog for another name, Yes goes on to the result, and Cancel or
            // closing the box gives up with rxFileName unchanged.
            if (alAnswer == RET_NO)
                continue;
            if (alAnswer != RET_YES)
                return false;
        }
        rxFileName = String(alName + JOB_EXTENSION);
        return true;
    }
}

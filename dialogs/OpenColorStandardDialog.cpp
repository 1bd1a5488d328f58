/*
 * Shows the stored colour-standard templates for selection and imports further ones from a file.
 * The import reads the stored templates first, then takes one record after another from the file,
 * compares its name with them and stores it. Each template is stored on its own, so one stored
 * before a clash or failure stays. Afterwards the list is queried again.
 */
#include "dialogs/OpenColorStandardDialog.h"

#include "domain/ColorStandard.h"
#include "domain/RefusedWrite.h"
#include "platform/base/Boxes.h"
#include "platform/gui/FileDialog.h"
#include "platform/objdb/PtBase.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
constexpr long FLAGS = 0xFFC0000E;
constexpr int WIDTH = 630;
constexpr int HEIGHT = 460;
} // namespace

OpenColorStandardDialog::OpenColorStandardDialog(Window* pxParent, const String& rxTitle)
    : SelectObjectsDB(pxParent, rxTitle, HelpIndex(), false, FLAGS, true, WIDTH, HEIGHT)
{
    SetClassType(ClassIDs::ColorStandardTemplate, true);
}

OpenColorStandardDialog::~OpenColorStandardDialog() = default;

void OpenColorStandardDialog::DoImport()
{
    const TextSegment alTexts("OpenColorStandardDialog");
    FileDialog alDialog(this, FILEDIALOG_OPEN);
    alDialog.AddFilter(String("ColorStandards"), "*.cst");
    if (!alDialog.Execute())
        return;
    const std::string& rlPath = alDialog.GetPath();
    const boost::shared_ptr<ASCIIFile> alFile = ASCIIFile::Get(rlPath, ASCIIFile::READ);
    if (!alFile || !alFile->IsReady())
    {
        ErrorBox(this, WB_OK, TextSegment("SelectObjects")[17] + String(rlPath)).Execute();
        return;
    }
    std::vector<boost::shared_ptr<objectId>> alStored;
    if (DB::Instance().GetAllCurrentObjects(alStored, ClassIDs::ColorStandardTemplate, true) != PT_OK)
    {
        ErrorBox(this, WB_OK, alTexts[2]).Execute();
        return;
    }
    int alRead = 0;
    bool alClash = false;
    // The count rises only when a pass is completed, since each break skips the increment. A file
    // with one template stores it, counts 1, fails the second read and ends without a box.
    for (; alRead < TEMPLATES_PER_FILE && !alClash; ++alRead)
    {
        const auto alTemplate = boost::make_shared<ColorStandardTemplate>();
        if (!alTemplate->read(*alFile))
            break;
        const String& rlName = alTemplate->GetBezeichnung();
        if (std::any_of(alStored.begin(), alStored.end(),
                        [&rlName](const boost::shared_ptr<objectId>& rxStored) { return rxStored->GetBezeichnung() == rlName; }))
        {
            // The flag keeps the general box after the loop from following this one when the very
            // first name clashes.
            alClash = true;
            InfoBox(this, alTexts[1] + rlName).Execute();
            break;
        }
        if (const PtErrorCode alResult = alTemplate->Store(PT_DEPTH_ALL); alResult != PT_OK)
        {
            RefusedWrite::TellFailed(this, rlName, alResult, false);
            break;
        }
    }
    if (alRead == 0 && !alClash)
        InfoBox(this, alTexts[0] + String(rlPath)).Execute();
    // Runs after a clash or failure too, so a template stored before it appears in the list.
    DoQuery();
    Refresh(false);
}

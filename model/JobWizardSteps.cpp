/*
 * Both steps work directly on objects owned by the wizard and held by reference. The customer step
 * fills its repository from the database when it is constructed and adds to it when a new customer
 * is stored. The conditions step has an editor only while shown: Show builds it from the
 * condition, AcceptData copies its data back and Hide destroys it, so data must be accepted before
 * Hide.
 */
#include "model/JobWizardSteps.h"

#include "domain/CustomerQuery.h"
#include "domain/Editors.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/users/AccessRights.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/ObjectRepositorySort.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
// The new-customer button's image: the panel's new-job image.
constexpr uint32_t cgNewCustomerImage = 1028;

std::vector<boost::shared_ptr<Kunde>> QueryCustomers()
{
    std::vector<boost::shared_ptr<Kunde>> alCustomers;
    try
    {
        CustomerQuery alQuery;
        for (const auto& rlFound : alQuery.Execute(true))
            alCustomers.push_back(boost::dynamic_pointer_cast<Kunde>(rlFound));
    }
    catch (const std::exception& rlError)
    {
        // A failed query is only logged, so the wizard still opens, with whatever customers were
        // collected until then.
        LogFile::Instance().Write(std::string("Customers not read: ") + rlError.what(), "Database");
    }
    std::stable_sort(alCustomers.begin(), alCustomers.end(), ObjectRepositorySort(0));
    return alCustomers;
}
} // namespace

CustomerSelectionStep::CustomerSelectionStep(ObjectRepository<Kunde>& rxRepository)
    : ObjectSelectionStep<Kunde>(rxRepository, TextSegment(String("MyApp"))[6].ToStdString())
{
    GetRepository().amObjects = QueryCustomers();
}

CustomerSelectionStep::~CustomerSelectionStep() = default;

void CustomerSelectionStep::AddButtons()
{
    // Without the right the button is left out altogether, not just disabled.
    if (!AccessControl::UserHasAccessRight(AccessRights::TW_Customers_New()))
        return;
    if (const boost::shared_ptr<TOBitmapButtonBar> plBar = GetButtonBar())
    {
        TOBitmapButton* plButton = plBar->AddButton(Bitmap(ResId(cgNewCustomerImage)),
                                                    Link(this, &CustomerSelectionStep::NewCustomerHdl),
                                                    NewCustomerButton);
        plButton->SetQuickHelpText(TextSegment(String("Kunde"))[1]);
    }
}

boost::shared_ptr<DBObjectInfoDialog> CustomerSelectionStep::GetInfoDialog()
{
    // A step that is not in a wizard yet gets a pane without a parent.
    WizardInterface* plWizard = GetWizard();
    return Editors::Get().MakeCustomerInfoPane(plWizard ? &plWizard->GetDialogWindow() : nullptr);
}

long CustomerSelectionStep::NewCustomerHdl(void*)
{
    const boost::shared_ptr<Kunde> plCustomer = boost::make_shared<Kunde>();
    Window* plParent = GetWizardWindow();
    const TextSegment alTexts(String("Kunde"));
    // The editor works on a fresh customer, so cancelling leaves the list as it was. A stored one
    // goes to the end of the list, which is not sorted again.
    if (Editors::Get().EditKunde(plParent, alTexts[1], *plCustomer, false))
    {
        // A customer that was not stored is not offered.
        if (plCustomer->Store(PT_DEPTH_ALL) == PT_OK)
            GetRepository().amObjects.push_back(plCustomer);
        else
            ErrorBox(plParent, WB_OK, alTexts[14]).Execute();
    }
    RefreshData();
    return 0;
}

PhysicalConditionsSelectionWizardStep::PhysicalConditionsSelectionWizardStep(MeasuringCondition& rxCondition)
    : rmMeasuringCondition(rxCondition)
{
}

PhysicalConditionsSelectionWizardStep::~PhysicalConditionsSelectionWizardStep() = default;

std::string PhysicalConditionsSelectionWizardStep::GetDirections() const
{
    return TextSegment(String("JobSetup"))[2].ToStdString();
}

void PhysicalConditionsSelectionWizardStep::AcceptData()
{
    // Outside Show to Hide there is no editor, and the condition keeps its value.
    if (pmSpmSetVisual)
        rmMeasuringCondition = pmSpmSetVisual->GetData();
}

void PhysicalConditionsSelectionWizardStep::Show(Window& rxPage, const Rectangle& rxArea)
{
    // The editor is built anew from the current condition each time, so a filter the wizard set in
    // the meantime appears. The fixed flag is read only here; setting it does not change an editor
    // already open.
    const SpmSet alSet(rmMeasuringCondition);
    pmSpmSetVisual = boost::make_shared<SpmSetVisual>(&rxPage, alSet, String(), 1, true);
    if (amPhysicalFilterFixed)
        pmSpmSetVisual->SetPhysicalFilterFixed();
    ResizeStep(rxPage, rxArea);
    pmSpmSetVisual->Show();
}

void PhysicalConditionsSelectionWizardStep::Hide() { pmSpmSetVisual.reset(); }

void PhysicalConditionsSelectionWizardStep::ResizeStep(Window&, const Rectangle& rxArea)
{
    if (!pmSpmSetVisual)
        return;
    const long alWidth = rxArea.GetWidth();
    // The editor's left edge lies 150 pixels left of the middle: an area starting at 0 with width
    // 500 puts it at 100.
    pmSpmSetVisual->SetPosPixel(Point(rxArea.Left() + alWidth / 2 - 150, rxArea.Top() + 40));
}

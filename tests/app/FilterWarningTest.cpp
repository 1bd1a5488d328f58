// The program's display services: a colour of another physical filter
// dropped on a display window gets the job's filter warning and is not taken.

#include "tests/views/ViewFixture.h"

#include "app/AppDisplayServices.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "views/base/MyMDIWindow.h"

#include <boost/make_shared.hpp>

namespace
{
// Drops a colour measured under one physical filter on a window whose job needs another, and
// checks that the drop is refused, the sample count stays and one error box names both filters.
// The probe window adds nothing to the base class's drop handling, so the result is that of
// MyMDIWindow with the program's display services installed.
class ProbeWindow : public MyMDIWindow
{
public:
    ProbeWindow(WorkWindow* pxParent, const boost::shared_ptr<OpenWindow>& rxRecord)
        : MyMDIWindow(pxParent, nullptr, 2, String("Probe"), rxRecord)
    {
    }
    Size GetMinSize() const override { return Size(100, 100); }
    void UpdateView() override {}
    void UpdateTitle(const boost::shared_ptr<Serie>&) override {}
};

using FilterWarningTest = ViewFixture;
} // namespace

TEST_F(FilterWarningTest, ADisplayWindowsWrongFilterDropShowsTheJobsWarning)
{
    DisplayServices::Install(boost::make_shared<AppDisplayServices>());
    ProbeWindow alWindow(pmMain.get(), NewRecord(2, 0));
    const ValueFilterType alRequired = SerieAt(0)->GetPhysicalFilter();
    // Differs from the required filter in either case: PolFilter gives D65Filter, anything else
    // gives PolFilter.
    const ValueFilterType alDropped = alRequired == PolFilter ? D65Filter : PolFilter;
    TPtMesswert alValue(ReflectanceSpectrum(std::vector<double>(36, 0.4),
                                            PhysicalConditions(ActualFilterClass(alDropped), WBaseClass())));
    ASSERT_EQ(alValue.GetPhysicalFilter(), alDropped);
    ColorDrag alDrag;
    alDrag.SetMeasurementValue(alValue);
    // The event passed to Drop below is default-built, so the colour has to come from this drag.
    ASSERT_TRUE(alDrag.Drag());
    const int alBefore = SerieAt(0)->GetNrOfSamples();
    // The answer is queued first because the box comes up inside Drop.
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(alWindow.Drop(DropEvent()));
    EXPECT_EQ(SerieAt(0)->GetNrOfSamples(), alBefore);
    // Stops here on any other count, since entry 0 is read next.
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
    const std::string alText = pmBoxes->ShownTexts()[0];
    EXPECT_NE(alText.find(ActualFilterClass(alDropped).GetShownName().ToStdString()), std::string::npos) << alText;
    EXPECT_NE(alText.find(ActualFilterClass(alRequired).GetShownName().ToStdString()), std::string::npos) << alText;
    // Install replaces a shared instance, so the fixture's services are put back.
    DisplayServices::Install(pmServices);
}

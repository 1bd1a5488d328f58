// The illuminant list: the data's illuminants in file order, a selection by
// illuminant, and an unknown one that leaves the selection alone.

#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/ui/IlluminantListBox.h"
#include "tests/platform/colour/ForeignIlluminant.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

using pellucor::cmetry::IIlluminant;
using pellucor::cmetry::IlluminantRepository;

namespace
{
class IlluminantListBoxTest : public UiTest
{
protected:
    IlluminantListBoxTest() : amHost(nullptr) {}
    // Every list in these tests gets this window as its parent, so it has to outlive them; as a
    // fixture member it does.
    WorkWindow amHost;
};
} // namespace

TEST_F(IlluminantListBoxTest, ListsTheIlluminantsAndSelectsByIlluminant)
{
    IlluminantListBox alList(&amHost);
    const std::vector<std::string> alNames = IlluminantRepository::GetNames();
    // The counts must agree before the loop, which uses the same index for the names and the list
    // entries.
    ASSERT_EQ(alList.GetEntryCount(), alNames.size());
    for (uint16_t i = 0; i < alNames.size(); ++i)
        EXPECT_EQ(alList.GetEntry(i).ToStdString(), IlluminantRepository::Get(alNames[i])->GetDisplayString());
    EXPECT_FALSE(alList.GetSelection()) << "nothing selected";
    // E came last: the illuminants before it keep their places.
    EXPECT_EQ(alList.GetEntry(3).ToStdString(), "D65");
    EXPECT_EQ(alList.GetEntry(uint16_t(alNames.size() - 1)).ToStdString(), "E");
    alList.SetSelection(IlluminantRepository::Get("E"));
    ASSERT_TRUE(alList.GetSelection());
    EXPECT_EQ(alList.GetSelection()->GetName(), "E");

    // F11 has a display string that differs from its name: the entry reads "F11 / TL84", while the
    // selected illuminant still answers "F11".
    alList.SetSelection(IlluminantRepository::Get("F11"));
    EXPECT_EQ(alList.GetSelectEntry().ToStdString(), "F11 / TL84");
    ASSERT_TRUE(alList.GetSelection());
    EXPECT_EQ(alList.GetSelection()->GetName(), "F11");

    // With F11 selected beforehand, a call that cleared the selection or moved it would show.
    // Moonlight does not come from the repository, and the empty pointer names no illuminant at
    // all.
    alList.SetSelection(boost::make_shared<Moonlight>());
    alList.SetSelection({});
    ASSERT_TRUE(alList.GetSelection());
    EXPECT_EQ(alList.GetSelection()->GetName(), "F11") << "unknown and empty ones change nothing";
}

/*
 * Tests CxfIdIndex, which maps identifiers to positions, first alone and then through the look-ups
 * of a CxF3 document. The index is given positions and asks its caller for the identifier at a
 * position, so list and index have to be filled and cleared together. The document test adds
 * thousands of entries, repeats some identifiers and mixes look-ups with adding.
 */
#include "platform/cxf/CxfIdIndex.h"

#include "platform/cxf/CxF3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Identifiers and their index, kept together as the documents keep them.
struct Indexed
{
    std::vector<std::string> amIds;
    CxfIdIndex amIndex;

    void Add(const std::string& rxId)
    {
        // The size before push_back is the position the identifier is about to get, so the first
        // one is entered as 0.
        amIndex.Insert(amIds.size(), rxId);
        amIds.push_back(rxId);
    }
    std::size_t Find(const std::string& rxId) const
    {
        return amIndex.Find(rxId, [this](std::size_t i) -> const std::string& { return amIds[i]; });
    }
};
} // namespace

TEST(CxfIdIndex, EveryIdentifierIsFoundAtItsPositionThroughTheTablesGrowth)
{
    // Counts around the table's growth steps; ids that share long prefixes
    // and differ in length, the empty one among them.
    for (const std::size_t alCount : {std::size_t(1), std::size_t(12), std::size_t(13), std::size_t(25),
                                      std::size_t(1000), std::size_t(20000)})
    {
        Indexed alIndexed;
        // The empty identifier takes position 0 and counts towards alCount, so the loop starts at
        // 1.
        alIndexed.Add("");
        for (std::size_t i = 1; i < alCount; ++i)
            alIndexed.Add("CS" + std::to_string(i) + (i % 3 == 0 ? "_" : ""));
        ASSERT_EQ(alCount, alIndexed.amIndex.Size());
        for (std::size_t i = 0; i < alCount; ++i)
            ASSERT_EQ(i, alIndexed.Find(alIndexed.amIds[i])) << alCount << " ids, \"" << alIndexed.amIds[i] << "\"";
        // "CS3" is missing because multiples of three carry an underscore: only "CS3_" is added.
        // The others differ from real entries by number, case or a trailing blank.
        for (const char* plMissing : {"CS0", "cs1", "CS1 ", "CS3", "Object1"})
            EXPECT_EQ(CxfIdIndex::npos, alIndexed.Find(plMissing)) << alCount << " ids, " << plMissing;
    }
}

TEST(CxfIdIndex, EmptyReservedAndClearedIndexesFindNothingUntilFilledAgain)
{
    Indexed alIndexed;
    EXPECT_EQ(CxfIdIndex::npos, alIndexed.Find(""));
    EXPECT_EQ(CxfIdIndex::npos, alIndexed.Find("CS1"));

    alIndexed.amIndex.Reserve(5000);
    EXPECT_EQ(CxfIdIndex::npos, alIndexed.Find("CS1"));
    for (int i = 0; i < 100; ++i)
        alIndexed.Add("Object" + std::to_string(i));
    alIndexed.amIndex.Reserve(10); // never shrinks
    EXPECT_EQ(42u, alIndexed.Find("Object42"));

    alIndexed.amIndex.Clear();
    // Cleared along with the index, so that the next Add starts at position 0 again.
    alIndexed.amIds.clear();
    EXPECT_EQ(0u, alIndexed.amIndex.Size());
    EXPECT_EQ(CxfIdIndex::npos, alIndexed.Find("Object42"));
    alIndexed.Add("Object42");
    EXPECT_EQ(0u, alIndexed.Find("Object42"));
}

TEST(CxF3, ThousandsOfSpecificationsAndObjectsAreEachFoundTheFirstOfAnIdentifierHolding)
{
    boost::shared_ptr<CxF3> plDocument = CxF3::CreateCxF();
    std::vector<boost::shared_ptr<CxF3ColorSpecification>> alSpecifications;
    std::vector<std::string> alSpecificationIds;
    for (int i = 0; i < 3000; ++i)
    {
        alSpecifications.push_back(CxF3ColorSpecification::CreateCxFColorSpecification());
        alSpecificationIds.push_back(plDocument->AddColorSpecification(alSpecifications.back(), true));
    }
    ASSERT_EQ(3000, plDocument->GetNrOfColorSpecifications());
    EXPECT_EQ(alSpecificationIds, plDocument->GetColorSpecificationIds());
    // Compares pointers, so each id must lead to the very specification that was added under it.
    for (std::size_t i = 0; i < alSpecifications.size(); ++i)
        ASSERT_EQ(alSpecifications[i], plDocument->GetColorSpecification(alSpecificationIds[i])) << i;

    // Objects added after the first look-up are indexed too; of two objects
    // of one identifier the first is found.
    std::vector<boost::shared_ptr<CxF3Object>> alObjects;
    for (int i = 0; i < 3000; ++i)
    {
        // The last thousand repeat earlier identifiers: "Object5" is added at 5 and again at 2005,
        // and the look-up must return the one at 5.
        alObjects.push_back(CxF3Object::CreateCxFObject("Object" + std::to_string(i % 2000)));
        plDocument->AddObject(alObjects.back());
        // Looking up this early makes sure that the remaining 2989 objects are added after a first
        // search.
        if (i == 10)
        {
            EXPECT_EQ(alObjects[3], plDocument->FindObject("Object3"));
        }
    }
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(alObjects[std::size_t(i)], plDocument->FindObject("Object" + std::to_string(i))) << i;
    EXPECT_FALSE(plDocument->FindObject("Object2000"));
    EXPECT_FALSE(plDocument->FindObject(""));
}

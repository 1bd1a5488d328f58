/*
 * Checks the factory that turns a class id into a new object, and the two tables of record names.
 * Known ids must give an object that reports the same id without showing a box; unknown ids must
 * give null and one information box. A scripted box runner stands in for the user, so boxes are
 * answered and recorded.
 */
#include "domain/ThNewObj.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/objdb/objectId.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(NewObjectByClassID, CreatesEachClassWithACaseByItsDefaultConstructor)
{
    auto alBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    for (ClassIDTYPE alID : {100, 101, 105, 106, 107, 108, 109, 112, 113, 114, 115})
    {
        // The factory hands over ownership, so the pointer is taken into a unique_ptr at once.
        std::unique_ptr<objectId> alObject(NewObjectByClassID(alID));
        ASSERT_NE(alObject, nullptr) << alID;
        EXPECT_EQ(alObject->GetClassID(), alID);
    }
    EXPECT_TRUE(alBoxes->Shown().empty());
}

TEST(NewObjectByClassID, NamesAnIdWithoutCaseInAnInformationBoxAndAnswersNull)
{
    auto alBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    // Covers the gaps between 100 and 115, the neighbours 99 and 116 just outside, and a negative
    // id.
    const ClassIDTYPE alIDs[] = {102, 103, 104, 110, 111, 99, 116, -5};
    for (ClassIDTYPE alID : alIDs)
    {
        alBoxes->Expect(1);
        EXPECT_EQ(NewObjectByClassID(alID), nullptr) << alID;
    }
    ASSERT_EQ(alBoxes->Shown().size(), std::size(alIDs));
    for (size_t i = 0; i < std::size(alIDs); ++i)
    {
        EXPECT_EQ(alBoxes->Shown()[i].amKind, BoxKind::Info);
        EXPECT_EQ(alBoxes->ShownTexts()[i], "Es fehlt ein case in THNEWOBJ. ClassID = " + std::to_string(alIDs[i]));
    }
}

TEST(RecordNames, HoldTheShortNamesAndEmptyTextsInTheOtherSlots)
{
    const char* const alRecords[] = {"ID",  "Addr",  "Info",      "WE",          "Date",  "M_Cond",
                                     "Remission", "Tol", "JobWin", "SWin",      "AnzId",       "M_M",
                                     "F_D", "Check", "Component", "InkQuantity", "Price", "dE",
                                     "M",   "InkFilmThickness", "Lab", "Assortment"};
    const char* const alObjects[] = {"Group",  "Customer", "Series", "Job",          "Reference",
                                     "Sample", "Standard", "Recipe", "Desired Color"};
    // Walks all slots of both tables. The first has 22 names and the second 9; from there on the
    // slots must hold an empty text and not null, so that code can build strings from them
    // unchecked.
    for (int i = 0; i < cgNrOfRecordNames; ++i)
    {
        ASSERT_NE(cgRecordNames[i], nullptr) << i;
        ASSERT_NE(cgObjectRecordNames[i], nullptr) << i;
        EXPECT_EQ(std::string(cgRecordNames[i]), i < int(std::size(alRecords)) ? alRecords[i] : "") << i;
        EXPECT_EQ(std::string(cgObjectRecordNames[i]), i < int(std::size(alObjects)) ? alObjects[i] : "") << i;
    }
}

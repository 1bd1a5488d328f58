/*
 * Turns a class identifier into a freshly allocated, default-constructed object, and lays out two
 * name tables at compile time. The two parts share nothing: the switch runs on demand, while both
 * tables come from one padding helper that brings a short list up to the common size. A new class
 * needs its include and a case in the switch.
 */
#include "domain/ThNewObj.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/ColorStandard.h"
#include "domain/GrundEinstellung.h"
#include "domain/Kunde.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "platform/base/Boxes.h"
#include "platform/base/NumberText.h"

objectId* NewObjectByClassID(ClassIDTYPE axClassID)
{
    switch (axClassID)
    {
    case ClassIDs::BasisKunde:
        return new BasisKunde;
    case ClassIDs::Kunde:
        return new Kunde;
    case ClassIDs::Auftrag:
        return new Auftrag;
    case ClassIDs::Standard:
        return new Standard;
    case ClassIDs::OpenWindow:
        return new OpenWindow;
    case ClassIDs::AuftragId:
        return new AuftragId;
    case ClassIDs::Serie:
        return new Serie;
    case ClassIDs::Sample:
        return new Sample;
    case ClassIDs::ColorStandard:
        return new ColorStandard;
    case ClassIDs::ColorStandardTemplate:
        return new ColorStandardTemplate;
    case ClassIDs::GrundEinstellung:
        return new GrundEinstellung;
    default:
        // The default branch keeps a forgotten class from showing up at build time; it appears
        // only here at run time, so callers must expect null.
        InfoBox(nullptr, String("Es fehlt ein case in THNEWOBJ. ClassID = ") + String(NumberText::FromInt(axClassID)))
            .Execute();
        return nullptr;
    }
}

namespace
{
// The names given, then empty texts up to the table's size.
template <size_t N>
constexpr std::array<const char*, cgNrOfRecordNames> Padded(const char* const (&rxNames)[N])
{
    // A list longer than the table stops the build instead of losing names.
    static_assert(N <= cgNrOfRecordNames);
    std::array<const char*, cgNrOfRecordNames> alTable{};
    // Every slot is written, so unused ones hold an empty text and not a null pointer.
    for (size_t i = 0; i < cgNrOfRecordNames; ++i)
        alTable[i] = i < N ? rxNames[i] : "";
    return alTable;
}

constexpr const char* cgRecordNameList[] = {
    "ID",   "Addr",      "Info",        "WE",  "Date", "M_Cond", "Remission",        "Tol",
    "JobWin", "SWin",    "AnzId",       "M_M", "F_D",  "Check",  "Component",        "InkQuantity",
    "Price", "dE",       "M",           "InkFilmThickness",      "Lab",  "Assortment"};
constexpr const char* cgObjectRecordNameList[] = {"Group",  "Customer", "Series",  "Job",   "Reference",
                                                  "Sample", "Standard", "Recipe",  "Desired Color"};
} // namespace

// The header's extern declaration gives these constants external linkage; without it a const at
// namespace scope would be visible in this source alone.
const std::array<const char*, cgNrOfRecordNames> cgRecordNames = Padded(cgRecordNameList);
const std::array<const char*, cgNrOfRecordNames> cgObjectRecordNames = Padded(cgObjectRecordNameList);

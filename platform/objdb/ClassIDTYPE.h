#pragma once
// Class identifiers: objects, mappers and storage classes are made and looked
// up by them.

using ClassIDTYPE = int;

namespace ClassIDs
{
constexpr ClassIDTYPE ObjectInfo = 50;
constexpr ClassIDTYPE Messwert = 51;
constexpr ClassIDTYPE BasisKunde = 100;
constexpr ClassIDTYPE Kunde = 101;
constexpr ClassIDTYPE Gruppe = 102;
constexpr ClassIDTYPE Einstellung = 103;
constexpr ClassIDTYPE FilterData = 104;
constexpr ClassIDTYPE Auftrag = 105;
constexpr ClassIDTYPE Standard = 106;
constexpr ClassIDTYPE OpenWindow = 107;
constexpr ClassIDTYPE AuftragId = 108;
constexpr ClassIDTYPE Serie = 109;
constexpr ClassIDTYPE SampleMitToleranz = 110;
constexpr ClassIDTYPE Toleranz = 111;
constexpr ClassIDTYPE Sample = 112;
constexpr ClassIDTYPE ColorStandard = 113;
constexpr ClassIDTYPE ColorStandardTemplate = 114;
constexpr ClassIDTYPE GrundEinstellung = 115;
} // namespace ClassIDs

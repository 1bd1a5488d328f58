#pragma once
// The text builder of described object trees. Save writes one line per
// member, each ended by CR LF; an embedded object opens with "{ <class id>",
// a list with "[ <count>", and "}" and "]" close them; arrays are one line of
// values separated by blanks. Numbers are written in the C locale, dates as
// YYYYMMDD, times as HHMMSS, fixed-point values as their integers, texts in
// Windows-1252 ("?" for what it lacks) with CR, LF and NUL as blanks.
// Load refuses what does not fit the tree it fills: an unknown or unexpected
// class id, a list over 10,000 elements, an array over 1,000 values, a number
// outside its kind, a missing or extra line.

#include "platform/objdb/objectId.h"

class THStream;

// Member kind codes of MemberVarSTRUCT.
namespace MemberKind
{
constexpr int32_t Flag = 0;
constexpr int32_t Byte = 2;
constexpr int32_t Short = 3;
constexpr int32_t UShort = 4;
constexpr int32_t Long = 6;
constexpr int32_t Float = 7;
constexpr int32_t Enum = 9;
constexpr int32_t Date = 10;
constexpr int32_t Time = 11;
constexpr int32_t Fixed = 12;
constexpr int32_t Text = 13;
constexpr int32_t Object = 15;
constexpr int32_t ObjectList = 17;
constexpr int32_t FixedArray = 19;
constexpr int32_t DynamicArray = 20;
} // namespace MemberKind

class THBuilder
{
public:
    // Makes the elements of lists while loading; none for an id it does not make.
    using NewObjectFunction = THBaseObject* (*)(ClassIDTYPE axClassID);

    // Installs the factory and answers the one installed before.
    static NewObjectFunction SetNewObjectFunction(NewObjectFunction pxFunction);
    static NewObjectFunction GetNewObjectFunction();

    static constexpr size_t MaxListCount = 10000;
    static constexpr size_t MaxArrayCount = 1000;
    static constexpr int MaxDepth = 16;
};

class THASCIIBuilder : public THBuilder
{
public:
    static bool Save(const THBaseObject& rxObject, THStream& rxStream);
    // Reads the whole stream into rxObject; false (with the reason logged)
    // when the text does not fit the tree.
    static bool Load(THBaseObject& rxObject, THStream& rxStream);
};

// Windows-1252 text of UTF-16 units ("?" for what the code page lacks) and back.
std::string ToWindows1252(const std::u16string& rxUnits);
std::u16string FromWindows1252(const std::string& rxBytes);
// The units of the first character Windows-1252 lacks (two for a surrogate
// pair); empty when the code page holds the whole text.
std::u16string FirstOutsideWindows1252(const std::u16string& rxUnits);

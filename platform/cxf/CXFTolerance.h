#pragma once
// A tolerance as the colour-exchange files carry it: the tolerance mode
// (0 to 10, the formula that judges a sample) and six values V0 to V5 whose
// meaning depends on the mode.

#include <array>

typedef int CXFToleranceModusType;

class CXFTolerance
{
public:
    static constexpr unsigned short NrOfValues = 6;

    // CIELAB dE with the limit 1, the other values 0.
    CXFTolerance();
    virtual ~CXFTolerance();

    CXFToleranceModusType GetToleranceModus() const { return amModus; }
    void SetToleranceModus(CXFToleranceModusType axModus) { amModus = axModus; }

    // Value axIndex (0 to 5); an index beyond 5 reads 0 and writes nowhere.
    float operator[](unsigned short axIndex) const;
    float& operator[](unsigned short axIndex);
    void SetV(float axV0, float axV1, float axV2, float axV3, float axV4, float axV5);

    bool operator==(const CXFTolerance& rxOther) const;
    bool operator!=(const CXFTolerance& rxOther) const { return !(*this == rxOther); }

private:
    CXFToleranceModusType amModus;
    std::array<float, NrOfValues> amValues;
    float amOutside = 0.0f;
};

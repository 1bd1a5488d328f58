#pragma once
// The instrument library: one object for the whole run, made by
// CreateSPMLib (Instance is null before). Here: its settings, kept in the
// user settings' group "SPMLib" and written back on every change.

#include "platform/instrument/AuditrixStatus.h"

class Config;

class SPMLib
{
public:
    // Colour systems of the instrument's display.
    static constexpr int CIELab = 1;
    static constexpr int CIELCh = 2;
    static constexpr int LABqv = 11;
    static constexpr int LCHqv = 12;

    // Replaces the library object; the settings are read from the user
    // settings. axReserved is 0.
    static SPMLib* CreateSPMLib(int axReserved);
    static SPMLib* Instance();
    static void DestroySPMLib();

    // Automatic assignment of a measurement to the series with the nearest
    // standard: 1 on, 0 off.
    unsigned char GetAutoZuordnung() const { return amAutoZuordnung; }
    void SetAutoZuordnung(unsigned char axOn);
    // Measurements averaged into one value, 1 to 100.
    int GetSPMMeanCount() const { return amMeanCount; }
    void SetSPMMeanCount(int axCount);
    // 0 white calibration on request, 1 automatic.
    int GetCalibration() const { return amCalibration; }
    void SetCalibration(int axCalibration);
    // Measurements triggered at the instrument are taken.
    bool GetMessenAmSPM() const { return amMessenAmSPM; }
    void SetMessenAmSPM(bool axOn);
    // CIELab, CIELCh, LABqv or LCHqv.
    int GetColorSystem() const { return amColorSystem; }
    void SetColorSystem(int axColorSystem);

    // No back end is attached yet: no instrument is connected.
    bool IsConnected() const { return false; }

private:
    explicit SPMLib(Config* pxConfig);
    void Write(const char* pxKey, int axValue) const;

    Config* pmConfig;
    unsigned char amAutoZuordnung = 0;
    int amMeanCount = 1;
    int amCalibration = 0;
    bool amMessenAmSPM = false;
    int amColorSystem = CIELab;
};

/*
 * Declares the C interface through which a host drives the instrument, in two generations. The
 * newer functions return numbers or driver-owned texts, while the Instrument_ functions copy texts
 * into buffers of the host and are largely built on the newer ones. A host connects, configures
 * and calibrates, then measures and reads values by set and wavelength index. Samples, references,
 * tolerances and jobs have calls of their own.
 */
#pragma once
// The exported functions of libkivex.so: plain C, numbers and texts. Text
// results belong to the driver and stay valid until the next call of the
// same function.

#include <cstdint>

// The C linkage keeps the plain names a host looks up, so no function here can be overloaded.
// Default visibility exports them even in a build that hides symbols. A definition takes its
// linkage from the declaration seen first, so its source file must include this header.
#define KIVEX_EXPORT extern "C" __attribute__((visibility("default")))

// Session and commands.
KIVEX_EXPORT int Connect();
KIVEX_EXPORT int Disconnect();
KIVEX_EXPORT int IsConnected();
KIVEX_EXPORT int IsDataReady();
KIVEX_EXPORT int SetNormalMode();
KIVEX_EXPORT int SetOfflineMode();
// The timeout is in milliseconds.
KIVEX_EXPORT const char* SendCommand(const char* pxCommand, int axTimeoutMs);
KIVEX_EXPORT int GetLastErrorCode();
KIVEX_EXPORT const char* GetLastErrorString();

// Settings and options.
KIVEX_EXPORT int Configure();
KIVEX_EXPORT const char* GetConfiguration();
KIVEX_EXPORT int SetConfiguration(const char* pxText);
KIVEX_EXPORT const char* GetAvailableSettings();
KIVEX_EXPORT const char* GetSettingOptions(const char* pxName);
KIVEX_EXPORT const char* GetOption(const char* pxName);
KIVEX_EXPORT int SetOption(const char* pxName, const char* pxValue);
KIVEX_EXPORT const char* GetMeasAttributes();
KIVEX_EXPORT const char* GetSerialNum();
KIVEX_EXPORT int SetLanguage(uint16_t axLanguageId);

// Calibration.
KIVEX_EXPORT int Calibrate();
KIVEX_EXPORT int WhiteCal();
KIVEX_EXPORT int BlackCal();
KIVEX_EXPORT int GetCalStatus();
KIVEX_EXPORT const char* GetCalSteps();
KIVEX_EXPORT const char* GetCalMode();
KIVEX_EXPORT int CalibrateStep(const char* pxStep);
KIVEX_EXPORT int GetCalProgress();
KIVEX_EXPORT int AbortCalibration();
KIVEX_EXPORT const char* GetCalibrationStandard();

// Measuring and spectral data.
KIVEX_EXPORT int Measure();
KIVEX_EXPORT float GetSpectralData(int axSet, int axIndex);
KIVEX_EXPORT int GetSpectralSetCount();
KIVEX_EXPORT const char* GetSpectralSetName(int axSet);
KIVEX_EXPORT int GetAngles();
KIVEX_EXPORT const char* GetAngleValue(int axSet);
KIVEX_EXPORT int GetWavelengths();
KIVEX_EXPORT int GetWavelengthCount();
// Answers 0 for an index outside 0 to GetWavelengthCount() - 1.
KIVEX_EXPORT int GetWavelengthValue(int axIndex);

// Samples stored on the instrument.
KIVEX_EXPORT int ClearSamples();
KIVEX_EXPORT int GetSampleCount();
KIVEX_EXPORT int SetCurrentSample(int axNumber);
KIVEX_EXPORT float GetSampleData(int axSet, int axIndex);
KIVEX_EXPORT int GetSampleTagCount();
KIVEX_EXPORT const char* GetSampleTag(int axTag);
KIVEX_EXPORT const char* GetSampleReference();
KIVEX_EXPORT int* GetSampleDateTime();
KIVEX_EXPORT const char* GetSampleGroup();
KIVEX_EXPORT const char* GetSampleAttributes();

// Standards, jobs and libraries.
KIVEX_EXPORT int GetMaxReferences();
KIVEX_EXPORT int ClearReferences();
KIVEX_EXPORT int GetStoredReferences();
KIVEX_EXPORT int SetCurrentReference(int axIndex);
KIVEX_EXPORT const char* GetRefName();
KIVEX_EXPORT int GetRefID();
KIVEX_EXPORT float GetRefValue(int axSet, int axIndex);
KIVEX_EXPORT int GetRefToleranceCount();
KIVEX_EXPORT int SetCurrentTolerance(int axIndex);
KIVEX_EXPORT const char* GetTolType();
KIVEX_EXPORT const char* GetTolAngle();
KIVEX_EXPORT const char* GetTolPrimaryIllumObs();
KIVEX_EXPORT const char* GetTolSecondaryIllumObs();
KIVEX_EXPORT float GetTolValue(int axIndex);
KIVEX_EXPORT int GetMaxJobs();
KIVEX_EXPORT int ClearJobs();
KIVEX_EXPORT int AddJob(const char* pxPath);
KIVEX_EXPORT int TransmitJobs();

// The skin switch of the progress dialog (0 off); answers the argument.
KIVEX_EXPORT int EnableSkin(int axOn);

// Text commands.
KIVEX_EXPORT const char* Execute(const char* pxLine);

// The older interface: host buffers get at most 256 bytes.
KIVEX_EXPORT int Instrument_Calibrate();
KIVEX_EXPORT int Instrument_Configure();
// Answers the buffer it was given, or an empty text when the buffer is null.
KIVEX_EXPORT const char* Instrument_GetConfigString(char* pxBuffer);
KIVEX_EXPORT int Instrument_GetHiWavelength();
KIVEX_EXPORT int Instrument_GetLoWavelength();
KIVEX_EXPORT const char* Instrument_GetModel(char* pxBuffer);
// The array must hold six floats more than the wavelength count, because the values start at
// element 6. Answers the wavelength count, or 0 when nothing was written.
KIVEX_EXPORT int Instrument_GetReflectances(float* pxValues);
// Answers the length of the text in the buffer, at most 255, or 0 for a null buffer.
KIVEX_EXPORT int Instrument_GetSerialNo(char* pxBuffer);
KIVEX_EXPORT int Instrument_Initialize();
KIVEX_EXPORT int Instrument_IsDataAvailable();
KIVEX_EXPORT int Instrument_IsReflectance();
KIVEX_EXPORT int Instrument_Measure();
// Answers 1 when the reply has any text, even if the buffer is null.
KIVEX_EXPORT int Instrument_Send(const char* pxCommand, char* pxBuffer, int axTimeoutMs);
KIVEX_EXPORT void Instrument_SetConfiguration();
KIVEX_EXPORT int Instrument_SetLanguage(int axLanguageId);

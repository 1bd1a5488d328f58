#pragma once
// A program job to a job-file tree and back. The direction towards the file
// is JobToQ27's Fill functions, the way back its Apply functions; both
// exports run them in order and stop at the first failure.

#include "exchange/q27/Q27Objects.h"

#include <optional>
#include <string>

class AuftragId;
class MeasuringCondition;
class PhysicalConditions;
class ReflectanceSpectrum;
class Serie;

namespace pellucor::jobtoq27
{
enum JobCheck
{
    JobWritable = 0,
    NotSpectral = 1,
    SphereFilter = 2,
    // A series tolerance the file cannot carry (modes 4, 5, 8, 9).
    UnsupportedTolerance = 3,
};

JobCheck ValidateJobForQ27(AuftragId& rxJob);

// A name the job file's 8-bit text would change: the paper white's, a
// series' or a sample's, with the first character the code page lacks.
struct UnwritableName
{
    String amName;
    String amCharacter;
};
std::optional<UnwritableName> FindUnwritableName(AuftragId& rxJob);

bool FillJobSettings(THJobSettings& rxSettings, AuftragId& rxJob);
bool FillPaperWhite(THJob& rxFile, AuftragId& rxJob);
bool FillSeries(THJob& rxFile, AuftragId& rxJob);
bool ApplyJobSettings(const THJobSettings& rxSettings, AuftragId& rxJob);
bool ApplyPaperWhite(const THJob& rxFile, AuftragId& rxJob);
bool ApplySeries(THJob& rxFile, AuftragId& rxJob);

void ToleranceToQ27(THToleranceSettings& rxTolerance, const Serie& rxSerie);
void MeasuringConditionFromQ27(const THPhysMeasCond& rxPhysical, const RODEduveMeasCond& rxColorimetric,
                               MeasuringCondition& rxCondition);
// False when the file's spectrum holds fewer than 36 values.
bool SpectrumFromQ27(const THSpectrum& rxSpectrum, const PhysicalConditions& rxConditions,
                     ReflectanceSpectrum& rxResult);

// Program illuminant codes from the repository's names: A 0, C 1, D65 2,
// D50 3, any other Dxx 16 (xx in rxTemperature), F1...F12 24...35; -1 else.
int IllumTypeOfName(const std::string& rxName, int& rxTemperature);
std::string IllumNameOfType(int axIllumType, int axTemperature);
// Program density-standard codes from the repository's names; -1 for others.
int DStdTypeOfName(const std::string& rxName);
std::string DStdNameOfType(int axDStdType);
} // namespace pellucor::jobtoq27

// The exports. Each creates the conversion settings and installs the
// job-file factory for its run when its caller has not.
bool ConvertV1ToQ27(AuftragId& rxJob, THStream& rxStream);
bool ConvertQ27ToV1(THStream& rxStream, AuftragId& rxJob);

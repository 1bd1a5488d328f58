/*
 * Returns a copy of the caller's spectrum in either direction; the only effect is a log line with
 * the direction and the space number. axSpace is not checked, so a number other than the
 * documented two is logged as it comes.
 */
#include "platform/instrument/PLCalTransformHelper.h"

#include "platform/base/LogFile.h"
#include "platform/colour/ReflectanceSpectrum.h"

#include <string>

namespace
{
void LogIdentity(const char* pxDirection, int axSpace)
{
    LogFile::Instance().Write(std::string(pxDirection) + " space " + std::to_string(axSpace)
                                  + ": no transform available, spectrum unchanged",
                              "QNRA");
}
} // namespace

ReflectanceSpectrum PLCalTransformHelper::TransformFromQNRA(const ReflectanceSpectrum& rxSpectrum, int axSpace)
{
    LogIdentity("QNRA to", axSpace);
    return rxSpectrum;
}

ReflectanceSpectrum PLCalTransformHelper::TransformToQNRA(const ReflectanceSpectrum& rxSpectrum, int axSpace)
{
    LogIdentity("To QNRA from", axSpace);
    return rxSpectrum;
}

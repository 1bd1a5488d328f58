#include "app/MyApp.h"
#include "app/TintWardenApplicationInfo.h"

namespace
{
// The identity first: the application object's bases may ask for it.
TintWardenApplicationInfo agInfo;
MyApp agApp;
}

int main(int argc, char* argv[]) { return ApplicationMain(argc, argv); }

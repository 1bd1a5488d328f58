#include "app/MyApp.h"

namespace
{
MyApp agApp;
}

int main(int argc, char* argv[]) { return ApplicationMain(argc, argv); }

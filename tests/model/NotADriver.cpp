// A shared library without the driver's functions.
extern "C" int NotADriver()
{
    return 0;
}

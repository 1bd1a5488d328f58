// Web pages: only http(s) addresses reach the opener, as one argument.

#include "platform/util/WebBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Replaces the opener for the length of one test, so no browser is started. The opener keeps a
// pointer to the fixture, which is why the destructor must take it out again.
class WebBrowserTest : public ::testing::Test
{
protected:
    WebBrowserTest()
    {
        WebBrowser::SetOpener([this](const std::vector<std::string>& rxArguments) {
            amCalls.push_back(rxArguments);
            return true;
        });
    }
    ~WebBrowserTest() override { WebBrowser::SetOpener({}); }
    std::vector<std::vector<std::string>> amCalls;
};
} // namespace

TEST_F(WebBrowserTest, HttpAddressesReachTheOpenerAsOneArgument)
{
    // The scheme may be in capitals, and the address is passed on unchanged; "&" and ";" do not
    // split it.
    for (const char* pxURL : {"https://www.tintward.example/help?a=1&b=2;x", "HTTP://host/page"})
    {
        amCalls.clear();
        EXPECT_TRUE(WebBrowser::OpenURL(String(pxURL)));
        ASSERT_EQ(amCalls.size(), 1u);
        EXPECT_EQ(amCalls[0], (std::vector<std::string>{"xdg-open", pxURL}));
    }
}

TEST_F(WebBrowserTest, OtherAddressesAreRefusedBeforeTheOpener)
{
    // Besides other schemes, this covers addresses without a host, with a blank or a line break,
    // and one that xdg-open would take for an option.
    for (const char* pxURL : {"file:///etc/passwd", "javascript:alert(1)", "--help", "", "https://", "https:///etc",
                              "http://host/a b", "http://host/\nx", "mailto:a@b", "ftp://host/"})
    {
        EXPECT_FALSE(WebBrowser::OpenURL(String(pxURL))) << pxURL;
        EXPECT_FALSE(WebBrowser::IsAllowed(pxURL)) << pxURL;
    }
    EXPECT_TRUE(amCalls.empty());
}

TEST_F(WebBrowserTest, TheHomePageIsAddressOne)
{
    EXPECT_TRUE(WebBrowser::IsAllowed(WebBrowser::GetURL(1).ToStdString()));
    // A number without an address gives an empty text.
    EXPECT_TRUE(WebBrowser::GetURL(2).IsEmpty());
}

TEST(WebBrowserOpenerTest, AnOpenerThatFailsIsReported)
{
    // No fixture is used here, so the test has to remove its opener itself.
    WebBrowser::SetOpener([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(WebBrowser::OpenURL(String("https://host/")));
    WebBrowser::SetOpener({});
}

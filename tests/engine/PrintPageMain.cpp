// Prints a page exactly as the engine builds it, for the GUI tests to show:
//   vesk-print-page headlines    rows on standard input, one a line:
//                                "<featured 0|1> <new 0|1> <text> <url>", the
//                                text and the url in hex ("-" for none)
//   vesk-print-page state <n>    the enrollment page of state n
// The images folder in a headline page is printed as "@IMAGES@". It runs in
// a throwaway HOME and program folder of its own.
#include "EngineTestSupport.h"

#include "config/CConfiguration.h"
#include "engine/CRegisterHTMLMessageProvider.h"
#include "headlines/CHeadlineHTMLContentProvider.h"
#include "headlines/CHeadlines.h"
#include "support/CTestEnvironment.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

namespace
{
using vesk::common::CConfiguration;
using vesk::common::CEngine;
using vesk::common::CHeadlineHTMLContentProvider;
using vesk::common::CHeadlines;
using vesk::common::CRegisterHTMLMessageProvider;
using vesk::test::CTestEnvironment;

std::string FromHex(const std::string& hex)
{
    if (hex == "-")
        return std::string();
    std::string text;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        text.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return text;
}

std::string HeadlinesPage(std::istream& rows)
{
    CHeadlines headlines;
    int n = 0;
    for (std::string line; std::getline(rows, line);)
    {
        std::istringstream fields(line);
        int featured = 0;
        int isNew = 0;
        std::string text;
        std::string url;
        if (!(fields >> featured >> isNew >> text >> url))
            continue;
        // New from a minute ago for an hour, or new only until half a minute ago.
        auto headline = vesk::test::MakeHeadline("P" + std::to_string(++n), FromHex(text), -60,
                                                 isNew != 0 ? 3600 : -30, 7200, featured != 0);
        headline->SetActivationUrl(FromHex(url));
        headline->SetCurrentState();
        headlines.Append(std::move(headline));
    }
    std::string page = CHeadlineHTMLContentProvider(headlines).GetContent();
    const std::string images = CConfiguration::Instance().Paths().GetImagesFolder();
    for (std::size_t at = page.find(images); !images.empty() && at != std::string::npos;
         at = page.find(images, at))
        page.replace(at, images.size(), "@IMAGES@");
    return page;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what != "headlines" && !(what == "state" && argc > 2))
    {
        std::fprintf(stderr, "usage: vesk-print-page headlines | state <n>\n");
        return 2;
    }
    CTestEnvironment::SetUp();
    int rc = 0;
    try
    {
        std::cout << (what == "headlines"
                          ? HeadlinesPage(std::cin)
                          : CRegisterHTMLMessageProvider::GetRegisterMessage(
                                static_cast<CEngine::RegisterProcessState>(std::stoi(argv[2]))));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "vesk-print-page: %s\n", error.what());
        rc = 1;
    }
    CTestEnvironment::TearDown();
    return rc;
}

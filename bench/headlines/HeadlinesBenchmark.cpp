// Times of saving, loading, refreshing and building the page of headline
// lists from 10 to 100,000 headlines (2,000 among them: what one answer may
// bring at most), the parts of a refresh (deciphering the
// fields and parsing their texts into headlines), and the floor under the
// page: copying its bytes.
//
// The program runs in a private temporary folder (HOME, XDG_DATA_HOME and
// the program folder point there), never in the real home.
#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "config/CAesCipher.h"
#include "config/CConfiguration.h"
#include "config/KeyText.h"
#include "diagnostics/CTimeZoneSnapshot.h"
#include "headlines/CDisplayableHeadlines.h"
#include "headlines/CHeadline.h"
#include "headlines/CHeadlineHTMLContentProvider.h"
#include "headlines/CHeadlines.h"
#include "headlines/CHeadlinesDataMapper.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using vesk::common::CAesCipher;
using vesk::common::CConfiguration;
using vesk::common::CDisplayableHeadlines;
using vesk::common::CHeadline;
using vesk::common::CHeadlineHTMLContentProvider;
using vesk::common::CHeadlines;
using vesk::common::CVeskTime;

std::string g_folder;

void PrepareFolder()
{
    g_folder = vesk::bench::PrepareBenchFolder("vesk-bench");
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum("BENCHINSTALLATIO",
                                                                           "benchsum42");
}

// A list of n headlines that are all displayable now: a fifth featured,
// activation times spread over a day, IDs mostly distinct.
CHeadlines MakeList(int n)
{
    std::mt19937 random(static_cast<unsigned>(n));
    CHeadlines headlines;
    for (int i = 0; i < n; ++i)
    {
        auto h = std::make_unique<CHeadline>();
        h->SetID("MSG" + std::to_string(random() % (4 * n)) + "-" + std::to_string(i % 7));
        h->SetType(i % 2 ? "offer" : "info");
        h->SetPriority(std::to_string(1 + i % 5));
        h->SetActivationText("Save 20% on weekend flights to destination " + std::to_string(i) +
                             " - book by Friday");
        h->SetActivationUrl("http://www.larkmoor.example/cgi-bin/offer?id=" + std::to_string(i));
        h->SetActiveFeature(random() % 5 == 0 ? "TRUE" : "FALSE");
        h->SetExpirationText("Last chance: offer " + std::to_string(i) + " ends tonight");
        h->SetExpirationUrl("http://www.larkmoor.example/cgi-bin/offer?late=" + std::to_string(i));
        h->SetExpiredFeature("FALSE");
        h->SetActivationNewDateTimeNow(std::to_string(-static_cast<long>(60 + random() % 86400)));
        h->SetActivationOldDateTimeNow(std::to_string(random() % 2 ? 3600 : -30));
        h->SetExpirationDateTimeNow("86400");
        h->SetDeactivationDateTimeNow("172800");
        h->SetCurrentState();
        headlines.Append(std::move(h));
    }
    return headlines;
}

void SaveHeadlinesFile(int n)
{
    MakeList(n).Save();
}

void BM_Save(benchmark::State& state)
{
    const CHeadlines headlines = MakeList(static_cast<int>(state.range(0)));
    for (auto _ : state)
        headlines.Save();
    state.SetComplexityN(state.range(0));
}

void BM_Load(benchmark::State& state)
{
    SaveHeadlinesFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CHeadlines headlines;
        headlines.Load();
        benchmark::DoNotOptimize(headlines.size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_Refresh(benchmark::State& state)
{
    SaveHeadlinesFile(static_cast<int>(state.range(0)));
    CDisplayableHeadlines displayable;
    displayable.Refresh();
    for (auto _ : state)
    {
        displayable.Refresh();
        benchmark::DoNotOptimize(displayable.HasChangedHeadlines());
    }
    state.SetComplexityN(state.range(0));
}

void BM_Page(benchmark::State& state)
{
    SaveHeadlinesFile(static_cast<int>(state.range(0)));
    CDisplayableHeadlines displayable;
    displayable.Refresh();
    std::size_t pageBytes = 0;
    for (auto _ : state)
    {
        const CHeadlineHTMLContentProvider page(displayable);
        benchmark::DoNotOptimize(page.GetContent().data());
        pageBytes = page.GetContent().size();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pageBytes));
    state.counters["page_MB"] = static_cast<double>(pageBytes) / 1e6;
}

// The floor under BM_Page: the bytes of the same page copied into a fresh
// buffer of the same size, and into a buffer kept from the previous round. Their growth from
// one size to the next is what the memory of the machine allows any page
// builder.
void PageFloor(benchmark::State& state, bool keepBuffer)
{
    SaveHeadlinesFile(static_cast<int>(state.range(0)));
    CDisplayableHeadlines displayable;
    displayable.Refresh();
    const std::string page = CHeadlineHTMLContentProvider(displayable).GetContent();
    std::string kept;
    for (auto _ : state)
    {
        std::string fresh;
        std::string& target = keepBuffer ? kept : fresh;
        target.clear();
        target.reserve(page.size());
        target.append(page);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_PageFloor_FreshCopy(benchmark::State& state)
{
    PageFloor(state, false);
}

void BM_PageFloor_KeptCopy(benchmark::State& state)
{
    PageFloor(state, true);
}

// The enciphered fields of the headlines file, in order.
std::vector<std::string> EncipheredFields()
{
    const std::string path = CConfiguration::Instance().Paths().GetHeadlinesFilename();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    for (std::size_t at = 0; at + 4 <= bytes.size();)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length = p[0] | p[1] << 8 | p[2] << 16 | std::size_t{p[3]} << 24;
        fields.push_back(bytes.substr(at + 4, length));
        at += 4 + length;
    }
    return fields;
}

CAesCipher InstallationCipher()
{
    const CConfiguration& c = CConfiguration::Instance();
    const std::string text = vesk::common::MixKeyStrings(c.Registration().GetInstallationID(),
                                                         c.Registration().GetChecksum());
    char key[16] = {};
    std::memcpy(key, text.data(), std::min<std::size_t>(text.size(), sizeof key));
    const char chain[32] = {};
    CAesCipher cipher;
    cipher.MakeKey(key, chain, 16, 16);
    return cipher;
}

// Part of a refresh: deciphering every field of the file.
void BM_RefreshPart_Decipher(benchmark::State& state)
{
    SaveHeadlinesFile(static_cast<int>(state.range(0)));
    const std::vector<std::string> fields = EncipheredFields();
    CAesCipher cipher = InstallationCipher();
    std::string plain;
    for (auto _ : state)
    {
        for (const std::string& field : fields)
        {
            if (field.empty())
                continue;
            plain.resize(field.size());
            cipher.Decrypt(field.data(), plain.data(), field.size(), CAesCipher::ECB);
        }
        benchmark::DoNotOptimize(plain.data());
    }
}

// Part of a refresh: turning the deciphered texts into headlines (the
// setters, with the four date-time parses against one reading of the time
// zone, as a load makes them, and the state).
void BM_RefreshPart_ParseTexts(benchmark::State& state)
{
    const CHeadlines list = MakeList(static_cast<int>(state.range(0)));
    std::vector<std::vector<std::string>> records;
    for (const auto& h : list)
    {
        const auto cut = [](std::string t) { return t.substr(0, t.find('\0')); };
        records.push_back(
            {h->GetID(), h->GetType(), h->GetPriorityAsText(), h->GetActivationText(),
             h->GetActivationUrl(), h->GetActivationFeaturedFlagAsText(),
             cut(h->GetActivationNewDateTimeAsText()), cut(h->GetActivationOldDateTimeAsText()),
             h->GetExpirationText(), h->GetExpirationUrl(), h->GetExpirationFeaturedFlagAsText(),
             cut(h->GetExpirationDateTimeAsText()), cut(h->GetDeactivationDateTimeAsText())});
    }
    for (auto _ : state)
    {
        const vesk::common::CTimeZoneSnapshot zone;
        for (const auto& r : records)
        {
            CHeadline h;
            h.SetID(r[0]);
            h.SetType(r[1]);
            h.SetPriority(r[2]);
            h.SetActivationText(r[3]);
            h.SetActivationUrl(r[4]);
            h.SetActiveFeature(r[5]);
            h.SetActivationNewDateTime(r[6]);
            h.SetActivationOldDateTime(r[7]);
            h.SetExpirationText(r[8]);
            h.SetExpirationUrl(r[9]);
            h.SetExpiredFeature(r[10]);
            h.SetExpirationDateTime(r[11]);
            h.SetDeactivationDateTime(r[12]);
            h.SetCurrentState();
            benchmark::DoNotOptimize(h.IsDisplayable());
        }
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (const int n : {10, 100, 1000, 2000, 10000, 100000})
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
    b->Complexity(benchmark::oN);
}

BENCHMARK(BM_Save)->Apply(Sizes);
BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_Refresh)->Apply(Sizes);
BENCHMARK(BM_Page)->Apply(Sizes);
BENCHMARK(BM_PageFloor_FreshCopy)->Apply(Sizes);
BENCHMARK(BM_PageFloor_KeptCopy)->Apply(Sizes);
BENCHMARK(BM_RefreshPart_Decipher)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshPart_ParseTexts)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    PrepareFolder();
    return vesk::bench::RunBenchmarksIn(g_folder, argc, argv);
}

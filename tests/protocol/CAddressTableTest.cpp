#include "protocol/CAddressTable.h"

#include "config/CStringTable.h"
#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

using vesk::common::CAddressTable;
using vesk::common::CInternetAddress;
using vesk::test::CTestEnvironment;

TEST(AddressTable, FromStringsAndProgramIni)
{
    CTestEnvironment::WriteProgramIni("[configuration]\n"
                                      "message url = https://127.0.0.1:8443/svc/alerts\n"
                                      "Registration URL=https://reg.example/pages?x=1\n");
    const CAddressTable& t = CAddressTable::Instance();
    for (int slot = 0; slot <= 8; ++slot)
        EXPECT_EQ(
            t.Get(slot).GetQualifiedAddress(),
            CInternetAddress(vesk::common::CStringTable::Get(310 + slot)).GetQualifiedAddress());
    EXPECT_EQ(t.Get(0).GetQueryString(), "?src=sta_air");
    EXPECT_EQ(t.Get(7).GetQualifiedAddress(), "http://www.larkmoor.example?src=sta_home");
    EXPECT_EQ(t.Get(8).GetProtocol(), "https");
    EXPECT_EQ(t.Get(CAddressTable::MessageURLSlot).GetDomain(), "127.0.0.1:8443");
    EXPECT_EQ(t.Get(CAddressTable::MessageURLSlot).GetResource(), "svc/alerts");
    EXPECT_EQ(t.Get(10).GetDomain(), "");
    EXPECT_EQ(t.Get(CAddressTable::RegistrationURLSlot).GetQualifiedAddress(),
              "https://reg.example/pages?x=1");
    for (int slot : {-1, 12})
        EXPECT_EQ(t.Get(slot).GetQualifiedAddress(), "://") << slot;
    for (int slot = 0; slot <= 8; ++slot)
        EXPECT_NE(t.Get(slot).GetDomain().find(".example"), std::string::npos);
}

#include "CApplication.h"
#include "CFakeEngine.h"

// The program with the driven stand-in for its engine.
int main(int argc, char** argv)
{
    return vesk::client::CApplication::Run(argc, argv, &vesk::test::CFakeEngine::Access);
}

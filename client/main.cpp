#include "CApplication.h"
#include "engine/CEngine.h"

int main(int argc, char** argv)
{
    return vesk::client::CApplication::Run(argc, argv, &vesk::common::CEngine::Access);
}

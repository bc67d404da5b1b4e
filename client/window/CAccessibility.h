#pragma once

namespace vesk::client
{

// What a screen reader learns of the window's own controls: the text and
// image links are links and the static images images (to the toolkit both
// would be buttons or plain widgets), each with its accessible name, and a
// link can be pressed through the accessibility interface as a button can.
class CAccessibility
{
public:
    // Installs the interfaces for the program's controls; once per process.
    static void Install();
};

} // namespace vesk::client

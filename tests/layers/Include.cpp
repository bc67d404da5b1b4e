// One include, of the header VESK_LAYER_HEADER names, compiled with a
// layer's include path (tests/layers/CMakeLists.txt).
#include VESK_LAYER_HEADER

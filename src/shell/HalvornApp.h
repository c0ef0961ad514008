#pragma once

namespace vesk {

// The application entry: makes the application, becomes the one running instance (or
// hands its request to the one that runs and ends), and gives everything else to the
// app delegate.
class HalvornApp {
public:
    static int run(int argc, char* argv[]);
};

} // namespace vesk

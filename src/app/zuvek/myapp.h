// The application object: seeds the random generator and shows the start scene. The guard around
// every host callback (host::guarded) is the client's error hook: it logs and reports each error.
#pragma once

// True while the game world runs.
inline bool MAIN_IS_IN_GAME = false;

class myapp {
public:
    // Seeds the random generator with the host clock (milliseconds).
    myapp();
    // Makes a new start scene the running scene.
    void run();
};

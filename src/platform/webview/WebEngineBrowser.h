#pragma once

// Makes Qt WebEngine the engine of every EmbeddedBrowser. Call before the application object
// is created: the engine needs shared OpenGL contexts from the start. Run as root, the engine
// starts with its sandbox off (Chromium allows nothing else). A browser whose engine cannot
// start reports it through failure() instead of ending the program.
void installWebEngineBrowser();

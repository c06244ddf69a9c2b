#pragma once

// Makes Qt WebEngine the engine of every EmbeddedBrowser. Call before the application object
// is created: the engine needs shared OpenGL contexts from the start.
void installWebEngineBrowser();

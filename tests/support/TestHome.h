#pragma once

// Points the user's folders of this test process (HOME and the XDG config, data, cache and
// state folders) into a temporary folder that lives until the process ends, so that nothing a
// test runs (Qt's file dialog history, font and web engine caches, settings) reaches the
// user's own home. Call first in main, before the application object exists.
void IsolateUserFolders();

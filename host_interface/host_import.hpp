#pragma once

// Marks what the plug-in imports by name from the loading process (and what the
// platform exports for it). The plug-in itself is built with hidden visibility,
// so every host item it refers to must carry default visibility.
#define DIAG_HOST_API __attribute__((visibility("default")))

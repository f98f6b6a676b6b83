#pragma once
// The menu resources: 128, the frame's menu while no document is open, and 129, the document
// menu. Registered with the framework at start-up.

void RegisterMenuResources();

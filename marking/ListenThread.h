#pragma once
// The listen thread: polls every 10 ms for the external start and stop inputs and drives the
// Ready output (those parts come with the board work); it ends when g_bAppExiting is set and
// then sets g_bListenThreadEnded.

class CLumoraApp;

/// Thread procedure; returns 0.
int ListenThreadProc(CLumoraApp* app);

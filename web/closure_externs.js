/**
 * @fileoverview Names Closure must leave alone when it minifies the game's script: the ones the
 * page (web/index.html), its tests and a portal's wrapper share with the script's own JavaScript
 * (the EM_JS bodies of host/platform/web/ and app/web_main.cpp), and browser names newer than
 * the compiler's own list. A name here is never renamed anywhere in the script; a shared name
 * missing from here is renamed on one side only, and the page breaks. Any new member of
 * `window.lapidary`, `Module.lapidary*` or the objects they hand out belongs here.
 * @externs
 */

/** @type {?} */
var lapidaryShared;

// The page's Module members the script reads or sets.
lapidaryShared.lapidaryAudio;
lapidaryShared.lapidaryError;
lapidaryShared.lapidaryFirstFrame;
lapidaryShared.lapidaryGpu;
lapidaryShared.lapidaryHolds;
lapidaryShared.lapidaryMuted;
lapidaryShared.software;

// window.lapidary, the page's and the game's readings on it, and what they return.
lapidaryShared.lapidary;
lapidaryShared.lapidaryHookMembers;
lapidaryShared.fullScreenOffered;
lapidaryShared.fullScreenWanted;
lapidaryShared.setFullScreenWanted;
lapidaryShared.playerPosition;
lapidaryShared.record;
lapidaryShared.frames;
lapidaryShared.saving;
lapidaryShared.gameTime;
lapidaryShared.screen;
lapidaryShared.stats;
lapidaryShared.nodePosition;
lapidaryShared.uiRect;
lapidaryShared.frameStats;
lapidaryShared.x;
lapidaryShared.z;
lapidaryShared.size;
lapidaryShared.safeMin;
lapidaryShared.safeMax;
lapidaryShared.pixelScale;
lapidaryShared.glCalls;
lapidaryShared.stateCalls;
lapidaryShared.stateCallsSaved;
lapidaryShared.draws;
lapidaryShared.triangles;
lapidaryShared.fragmentsPerPixel;
lapidaryShared.shown;
lapidaryShared.min;
lapidaryShared.max;
lapidaryShared.count;
lapidaryShared.median;
lapidaryShared.p99;

// Module.lapidaryAudio, as the page (setMuted) and the tests (context, master) read it.
lapidaryShared.context;
lapidaryShared.master;
lapidaryShared.setMuted;

// Browser names the compiler's own list may lack.
lapidaryShared.userActivation;
lapidaryShared.hasBeenActive;
lapidaryShared.latencyHint;
lapidaryShared.webkitAudioContext;
lapidaryShared.copyToChannel;
lapidaryShared.numberOfChannels;
lapidaryShared.sampleRate;
lapidaryShared.passive;
lapidaryShared.capture;
lapidaryShared.UNMASKED_RENDERER_WEBGL;

// The story reader clears the 800 x 512 back buffer for every row that it completes. The fuzz
// targets never look at pixels, and the clear costs far more than reading a row, so they link
// ClearTarget wrapped (-Wl,--wrap) to this, which leaves the buffer alone.
extern "C" int __wrap__Z11ClearTargetv() { return 0; }

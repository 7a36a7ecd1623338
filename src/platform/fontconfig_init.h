#pragma once
// fontconfig is set up once for the process and released at exit, whichever user comes first.
bool EnsureFontconfig();

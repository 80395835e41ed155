// The one translation unit that compiles the stb image, image-writer and font-rasteriser code.
// Everyone else includes the headers without the implementation macros.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
// Textures come from PNG files only; the other decoders would be more parsers facing any file.
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

# The rendering side of the engine: images, compressed textures, frame lists, fonts.
target_link_libraries(engine PUBLIC PkgConfig::PNG PkgConfig::STB PkgConfig::FREETYPE PkgConfig::EXPAT ZLIB::ZLIB)

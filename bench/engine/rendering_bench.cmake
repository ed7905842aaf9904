# Drawing on the shell's headless GLES2 context (llvmpipe): one atlas, 2000 sprites, batched and not.
zorpa_bench(NAME engine_rendering_bench SOURCES sprite_batch_bench.cpp LIBS engine)

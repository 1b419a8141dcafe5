bandora_add_benchmark(ui_layout LIBS kit_port)

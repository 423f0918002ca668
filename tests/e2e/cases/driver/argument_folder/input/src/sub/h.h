#error beside the source

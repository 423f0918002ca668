#error wrong folder

// placeholder so that the library has a source until its code arrives

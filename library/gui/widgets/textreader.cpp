/*
 * Sets one widget policy at construction; the base supplies the rest.
 */
#include "textreader.h"

TextReader::TextReader(QWidget *parent) : AbstractTextReader(parent) { setContextMenuPolicy(Qt::CustomContextMenu); }

TextReader::~TextReader() = default;

# gdb pretty-printers for Qt 6 values, loaded by Tessaly when it debugs a
# program: QString and QByteArray show their text, containers their size and
# elements, smart pointers what they point to.

import gdb


def _array_data(value):
    """The pointer and size of a QArrayDataPointer (Qt 6's d of strings and lists)."""
    d = value['d']
    return d['ptr'], int(d['size'])


def _atomic(value):
    """The int of a QBasicAtomicInt's value, a std::atomic."""
    try:
        return int(value)
    except gdb.error:
        return int(value['_M_i'])


class QStringPrinter:
    def __init__(self, value):
        self.value = value

    def to_string(self):
        ptr, size = _array_data(self.value)
        if size <= 0 or int(ptr) == 0:
            return ''
        return ptr.lazy_string(encoding='utf-16', length=size)

    def display_hint(self):
        return 'string'


class QByteArrayPrinter:
    def __init__(self, value):
        self.value = value

    def to_string(self):
        ptr, size = _array_data(self.value)
        if size <= 0 or int(ptr) == 0:
            return ''
        return ptr.lazy_string(length=size)

    def display_hint(self):
        return 'string'


class QListPrinter:
    def __init__(self, value):
        self.value = value

    def to_string(self):
        _, size = _array_data(self.value)
        return '%s of %d' % (self.value.type.strip_typedefs().tag or 'QList', size)

    def children(self):
        ptr, size = _array_data(self.value)
        for i in range(size):
            yield '[%d]' % i, (ptr + i).dereference()

    def display_hint(self):
        return 'array'


class QMapPrinter:
    """Qt 6's QMap holds a std::map, which libstdc++'s printers read."""

    def __init__(self, value):
        self.value = value

    def _map(self):
        data = self.value['d']['d']
        if int(data) == 0:
            return None
        return data.dereference()['m']

    def to_string(self):
        m = self._map()
        if m is None:
            return 'QMap of 0'
        return 'QMap of %d' % int(m['_M_t']['_M_impl']['_M_node_count'])

    def children(self):
        m = self._map()
        if m is None:
            return
        visualizer = gdb.default_visualizer(m)
        if visualizer is None or not hasattr(visualizer, 'children'):
            return
        for name, child in visualizer.children():
            yield name, child

    def display_hint(self):
        return 'map'


class QHashPrinter:
    """Qt 6's QHash: spans of 128 slots, each slot an offset into the span's entries."""

    def __init__(self, value):
        self.value = value

    def _data(self):
        data = self.value['d']
        return None if int(data) == 0 else data.dereference()

    def to_string(self):
        data = self._data()
        return 'QHash of %d' % (0 if data is None else int(data['size']))

    def children(self):
        data = self._data()
        if data is None:
            return
        node_type = self.value.type.strip_typedefs().template_argument(0)
        value_type = self.value.type.strip_typedefs().template_argument(1)
        node = gdb.lookup_type('QHashPrivate::Node<%s, %s>' % (node_type, value_type))
        spans = data['spans']
        count = int(data['numBuckets']) // 128
        index = 0
        for s in range(count):
            span = spans[s]
            offsets = span['offsets']
            entries = span['entries']
            for slot in range(128):
                offset = int(offsets[slot])
                if offset == 0xff:
                    continue
                entry = entries[offset]['storage'].address.cast(node.pointer()).dereference()
                # Keys and values alternate, each child with a name of its own.
                yield '[%d]' % index, entry['key']
                yield '[%d]' % (index + 1), entry['value']
                index += 2

    def display_hint(self):
        return 'map'


class QPointerPrinter:
    def __init__(self, value):
        self.value = value

    def to_string(self):
        wp = self.value['wp']
        d = wp['d']
        if int(d) == 0 or _atomic(d.dereference()['strongref']['_q_value']) == 0:
            return '(null)'
        return 'QPointer to %s' % wp['value']


class QSharedPointerPrinter:
    def __init__(self, value):
        self.value = value

    def to_string(self):
        pointer = self.value['value']
        if int(pointer) == 0:
            return '(null)'
        d = self.value['d']
        strong = _atomic(d.dereference()['strongref']['_q_value']) if int(d) != 0 else 0
        return 'QSharedPointer to %s (strong %d)' % (pointer, strong)


class QVariantPrinter:
    """A QVariant of a basic type, or of a QString."""

    _basic = {1: 'bool', 2: 'int', 3: 'unsigned int', 4: 'long long', 5: 'unsigned long long',
              6: 'double', 10: 'QString', 38: 'float'}

    def __init__(self, value):
        self.value = value

    def to_string(self):
        d = self.value['d']
        iface = int(d['packedType']) << 2
        if iface == 0:
            return 'QVariant()'
        meta = gdb.Value(iface).cast(gdb.lookup_type('QtPrivate::QMetaTypeInterface').pointer())
        type_id = _atomic(meta.dereference()['typeId']['_q_value'])
        name = self._basic.get(type_id)
        if name is None:
            return 'QVariant(type %d)' % type_id
        target = gdb.lookup_type(name)
        if int(d['is_shared']):
            shared = d['data']['shared']
            start = shared.cast(gdb.lookup_type('char').pointer()) + int(shared.dereference()['offset'])
            held = start.cast(target.pointer()).dereference()
        else:
            held = d['data']['data'].address.cast(target.pointer()).dereference()
        return 'QVariant(%s, %s)' % (name, held.format_string())


def _lookup(value):
    type_ = value.type
    if type_.code == gdb.TYPE_CODE_REF:
        type_ = type_.target()
    type_ = type_.unqualified().strip_typedefs()
    tag = type_.tag
    if not tag:
        return None
    if tag == 'QString':
        return QStringPrinter(value)
    if tag == 'QByteArray':
        return QByteArrayPrinter(value)
    if tag.startswith('QList<'):
        return QListPrinter(value)
    if tag.startswith('QMap<'):
        return QMapPrinter(value)
    if tag.startswith('QHash<'):
        return QHashPrinter(value)
    if tag.startswith('QPointer<'):
        return QPointerPrinter(value)
    if tag.startswith('QSharedPointer<'):
        return QSharedPointerPrinter(value)
    if tag == 'QVariant':
        return QVariantPrinter(value)
    return None


gdb.pretty_printers.append(_lookup)


class _Summary(gdb.Function):
    """$_tessaly_summary(value): what a printer's to_string says of a value
    whose elements the machine interface shows only one by one, such as the
    size of a container."""

    def __init__(self):
        super().__init__('_tessaly_summary')

    def invoke(self, value):
        printer = gdb.default_visualizer(value)
        if printer is None or not hasattr(printer, 'to_string'):
            return ''
        summary = printer.to_string()
        return summary if isinstance(summary, str) else ''


_Summary()

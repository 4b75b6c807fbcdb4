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


_qobject_types = {}


def _is_qobject(type_):
    """Whether a class may be QObject or derive from it. A program's debug
    information holds no more than the name of a Qt class whose virtual
    functions are in Qt's libraries (QObject, QWidget...): a base of that
    kind counts, and the object itself is checked when it is shown."""
    tag = type_.tag
    if not tag:
        return False
    known = _qobject_types.get(tag)
    if known is not None:
        return known
    try:
        fields = type_.fields()
    except TypeError:
        return False
    if tag == 'QObject':
        result = True
    elif not fields and type_.sizeof == 0 or not fields and tag.startswith('Q'):
        result = tag.startswith('Q') and '<' not in tag and '::' not in tag
    else:
        result = any(field.is_base_class and _is_qobject(field.type.strip_typedefs()) for field in fields)
    _qobject_types[tag] = result
    return result


_calling = False
# Calls into the program are made only for $_tessaly_summary, which Tessaly
# evaluates on its own while the program is stopped; never while gdb prints
# a stop's frame, where a call would take gdb down.
_calls_allowed = False


def _word(inferior, address, size):
    return int.from_bytes(bytes(inferior.read_memory(address, size)), 'little')


def _live_qobject(inferior, address):
    """Whether a QObject lives at this address: its private part (d_ptr,
    after the virtual table's pointer) points back at it (q_ptr) and is not
    being deleted (wasDeleted, the third bit after q_ptr, parent and the
    list of children)."""
    size = gdb.lookup_type('void').pointer().sizeof
    d = _word(inferior, address + size, size)
    if d == 0 or _word(inferior, d + size, size) != address:
        return False
    return not (_word(inferior, d + 6 * size, 4) >> 2) & 1


def _object_name(address):
    """The objectName of the live QObject at this address, or None.

    Qt's private classes carry no debug information, so the name is asked of
    the program itself through QObject::objectName(), and only when it can
    answer safely: the program stopped, the address a live QObject. Other
    threads stay stopped during the call, and a signal in it is undone rather
    than left with the program. The copy the call returns gives its reference
    back."""
    global _calling
    if _calling or not _calls_allowed or address == 0:
        return None
    thread = gdb.selected_thread()
    inferior = gdb.selected_inferior()
    if thread is None or not thread.is_valid() or not thread.is_stopped() or inferior.pid == 0:
        return None
    try:
        if not _live_qobject(inferior, address):
            return None
    except (gdb.error, gdb.MemoryError, RuntimeError):
        return None
    saved = [(name, gdb.parameter(name)) for name in ('scheduler-locking', 'unwindonsignal')]
    _calling = True
    try:
        gdb.execute('set scheduler-locking on', to_string=True)
        gdb.execute('set unwindonsignal on', to_string=True)
        name = gdb.parse_and_eval("((QString (*)(const void *)) &'QObject::objectName() const')(%d)" % address)
        ptr, size = _array_data(name)
        text = ''
        if size > 0 and int(ptr) != 0:
            text = bytes(inferior.read_memory(int(ptr), 2 * size)).decode('utf-16-le', 'replace')
        try:
            data = name['d']['d']
            if int(data) != 0:
                ref = data.dereference()['ref_']['_q_value']
                count = _atomic(ref)
                # More than the copy's own: the object still holds the name.
                if count > 1:
                    inferior.write_memory(int(ref.address), int(count - 1).to_bytes(4, 'little', signed=True))
        except (gdb.error, gdb.MemoryError):
            pass
        return text
    except (gdb.error, gdb.MemoryError, RuntimeError, ValueError):
        return None
    finally:
        _calling = False
        for name, value in saved:
            if isinstance(value, bool):
                value = 'on' if value else 'off'
            try:
                gdb.execute('set %s %s' % (name, value), to_string=True)
            except gdb.error:
                pass


class QObjectPrinter:
    """A QObject, or an object of a class derived from it: its objectName,
    and its bases and members as children."""

    def __init__(self, value):
        self.value = value

    def to_string(self):
        address = self.value.address
        name = _object_name(int(address)) if address is not None else None
        return 'objectName: %s' % name if name else None

    def children(self):
        for field in self.value.type.strip_typedefs().fields():
            yield field.name, self.value[field]


class QObjectPointerPrinter:
    """A pointer to a QObject: the address, then its objectName; the object's
    bases and members as children."""

    def __init__(self, value):
        self.value = value

    def to_string(self):
        address = int(self.value)
        name = _object_name(address)
        return '0x%x (objectName: %s)' % (address, name) if name else '0x%x' % address

    def children(self):
        if int(self.value) == 0:
            return
        try:
            target = self.value.dereference()
            for field in target.type.strip_typedefs().fields():
                yield field.name, target[field]
        except (gdb.error, gdb.MemoryError):
            return


def _lookup(value):
    type_ = value.type
    if type_.code == gdb.TYPE_CODE_REF:
        type_ = type_.target()
    type_ = type_.unqualified().strip_typedefs()
    if type_.code == gdb.TYPE_CODE_PTR:
        target = type_.target().unqualified().strip_typedefs()
        if target.code == gdb.TYPE_CODE_STRUCT and _is_qobject(target):
            return QObjectPointerPrinter(value)
        return None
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
    if type_.code == gdb.TYPE_CODE_STRUCT and _is_qobject(type_):
        return QObjectPrinter(value)
    return None


gdb.pretty_printers.append(_lookup)


class _Summary(gdb.Function):
    """$_tessaly_summary(value): what a printer's to_string says of a value
    whose elements the machine interface shows only one by one, such as the
    size of a container."""

    def __init__(self):
        super().__init__('_tessaly_summary')

    def invoke(self, value):
        global _calls_allowed
        printer = gdb.default_visualizer(value)
        if printer is None or not hasattr(printer, 'to_string'):
            return ''
        _calls_allowed = True
        try:
            summary = printer.to_string()
        finally:
            _calls_allowed = False
        return summary if isinstance(summary, str) else ''


_Summary()
